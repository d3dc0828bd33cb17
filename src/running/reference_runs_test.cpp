// The model against results that others published for their own running-time programs, run on
// the inputs published with them. Positions are asked within 3 m and times within 1 %.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "running/builtin_rolling_stock.h"
#include "running/leg_run.h"

namespace scenario {
namespace {

constexpr double reference_cell_m = 50;

// A line of `length_m` with one speed limit and, from each position given, a gradient in per
// mille, as the published paths give them.
running_line reference_line(double length_m, double limit_m_s,
                            const std::vector<std::pair<double, double>>& gradients) {
    running_line line;
    const auto cells = static_cast<std::size_t>(length_m / reference_cell_m);
    line.limit_m_s.assign(cells, limit_m_s);
    line.gradient_per_mille.assign(cells, 0);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const double start = static_cast<double>(cell) * reference_cell_m;
        for (const auto& [from, per_mille] : gradients) {
            if (start >= from) {
                line.gradient_per_mille[cell] = per_mille;
            }
        }
    }
    return line;
}

// The train of OSRD's envelope tests (core/envelope-sim, SimpleRollingStock.STANDARD_TRAIN with
// LINEAR_EFFORT_CURVE_MAP): 850 t, 400 m, effort from 450 kN at rest to 180 kN at 300 km/h,
// Davis a = 0.65 daN/t, b = 0.008 daN/t/(km/h), c = 0.00012 daN/t/(km/h)2, constant braking.
rolling_stock osrd_standard_train() {
    rolling_stock train;
    train.name = "reference 850 t";
    train.mass_kg = 850000;
    train.rotating_mass_factor = 1.05;
    train.length_m = 400;
    train.max_speed_m_s = 300 / kmh_per_m_s;
    train.resistance = {5525, 244.8, 13.2192};
    train.tractive_effort = {{0, 450000}, {300 / kmh_per_m_s, 180000}};
    train.braking = {braking_kind::constant, 0.5};
    return train;
}

struct phase_expectation {
    phase_kind kind;
    double end_m;
};

struct envelope_case {
    const char* test;
    double per_mille;
    std::vector<phase_expectation> first_leg;   // 0 to 6000 m
    std::vector<phase_expectation> second_leg;  // 6000 to 10000 m
};

void expect_phases(const leg_run& run, const std::vector<phase_expectation>& expected,
                   const char* test) {
    ASSERT_EQ(run.phases.size(), expected.size()) << test;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.phases[i].kind, expected[i].kind) << test << " phase " << i;
        EXPECT_NEAR(run.phases[i].end_m, expected[i].end_m, 3) << test << " phase " << i;
    }
}

// MaxEffortEnvelopeTest.testFlat and testSteep: a 10 km line at 44.4 m/s with stops at 6000 m
// and 10000 m, level and at 20 per mille; the positions where the envelope changes regime,
// which OSRD computed with a 0.01 s step.
TEST(ReferenceRuns, OsrdMaxEffortEnvelopes) {
    const std::vector<envelope_case> cases = {
        {"testFlat",
         0,
         {{phase_kind::accelerate, 2726}, {phase_kind::cruise, 4029}, {phase_kind::brake, 6000}},
         {{phase_kind::accelerate, 8292}, {phase_kind::brake, 10000}}},
        {"testSteep",
         20,
         {{phase_kind::accelerate, 4380}, {phase_kind::brake, 6000}},
         {{phase_kind::accelerate, 8827}, {phase_kind::brake, 10000}}},
    };
    for (const envelope_case& c : cases) {
        const running_line line = reference_line(10000, 44.4, {{0, c.per_mille}});
        const leg_outcome first = run_leg(osrd_standard_train(), line, 0, 6000);
        const leg_outcome second = run_leg(osrd_standard_train(), line, 6000, 10000);
        ASSERT_TRUE(first.run && second.run) << c.test;
        expect_phases(*first.run, c.first_leg, c.test);
        expect_phases(*second.run, c.second_leg, c.test);
    }
}

struct published_time {
    const char* train;  // the built-in rolling stock made of the published train
    const char* path;
    double seconds;
    bool as_a_point = false;  // the train's length set to 0, as the published runs take it
};

// TrainRuns.jl's snapshot tests (railtoolkit/TrainRuns.jl, test/snapshots/default/*.csv, with
// the trains of test/data/trains and the paths of test/data/paths): a run from rest at 0 m to a
// stop at 10000 m under 160 km/h, level ("const") or over eleven gradients ("slope"). The
// built-in rolling stocks are these trains (builtin_rolling_stock.cpp). The published times
// come from a first-order step of 20 m, which runs a little ahead of the converged motion
// where the acceleration falls with speed; the model's converged times lie from 0.1 % below to
// 0.6 % above them. The freight train on the slope lies below because the model takes the mean
// gradient under its 205 m where the published runs take the gradient at a point; taken as a
// point it lies 0.4 % above, as the others.
TEST(ReferenceRuns, TrainRunsSnapshots) {
    const std::vector<published_time> cases = {
        {"regional", "const", 391.6152532734451},      {"intercity", "const", 330.7461710917806},
        {"freight", "const", 745.0704270565875},       {"regional", "slope", 395.5151496271005},
        {"intercity", "slope", 331.608618035596},      {"freight", "slope", 840.8168602923618},
        {"freight", "slope", 840.8168602923618, true},
    };
    const running_line level = reference_line(10000, 160 / kmh_per_m_s, {{0, 0}});
    const running_line slope = reference_line(10000, 160 / kmh_per_m_s,
                                              {{0, 0},
                                               {1000, 1},
                                               {2000, 2},
                                               {3000, 5},
                                               {4000, -3},
                                               {5000, 5},
                                               {6000, -10},
                                               {7000, 15},
                                               {8000, -10},
                                               {8500, 20},
                                               {9000, 0}});
    for (const published_time& c : cases) {
        rolling_stock train = *builtin_rolling_stock(c.train);
        if (c.as_a_point) {
            train.length_m = 0;
        }
        const leg_outcome outcome =
            run_leg(train, std::string(c.path) == "const" ? level : slope, 0, 10000);
        ASSERT_TRUE(outcome.run) << c.train << " " << c.path;
        EXPECT_NEAR(outcome.run->seconds, c.seconds, c.seconds / 100) << c.train << " " << c.path;
    }
}

}  // namespace
}  // namespace scenario
