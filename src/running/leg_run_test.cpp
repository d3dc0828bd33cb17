#include "running/leg_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compiler/fastest_run.h"
#include "running/builtin_rolling_stock.h"

namespace scenario {
namespace {

// A 400 m train of 500 t with a linear effort curve and constant braking.
rolling_stock test_train(braking_kind braking = braking_kind::constant) {
    rolling_stock train;
    train.name = "test";
    train.mass_kg = 500000;
    train.rotating_mass_factor = 1.06;
    train.length_m = 400;
    train.max_speed_m_s = 44.4;
    train.resistance = {4000, 150, 8};
    train.tractive_effort = {{0, 300000}, {20, 250000}, {60, 90000}};
    train.braking = {braking, 0.5};
    return train;
}

// A line of cells at `kmh`, with a stretch of cells at another speed, and a gradient over all.
struct line_case {
    std::vector<int> speeds_kmh;
    std::vector<int> gradients;
};

line_case varied_line() {
    line_case line;
    line.speeds_kmh.assign(400, 140);
    line.gradients.assign(400, 0);
    std::fill(line.speeds_kmh.begin() + 40, line.speeds_kmh.begin() + 50, 60);     // 2000-2500 m
    std::fill(line.speeds_kmh.begin() + 120, line.speeds_kmh.begin() + 200, 100);  // 6000-10000
    std::fill(line.gradients.begin() + 60, line.gradients.begin() + 100, 8);       // 3000-5000
    std::fill(line.gradients.begin() + 220, line.gradients.begin() + 260, -12);    // 11000-13000
    return line;
}

const run_phase* phase_starting_near(const leg_run& run, phase_kind kind, double position_m) {
    for (const run_phase& phase : run.phases) {
        if (phase.kind == kind && std::abs(phase.start_m - position_m) < 5) {
            return &phase;
        }
    }
    return nullptr;
}

TEST(LegRun, BrakingFrom44_4At0_5TakesItsDistance) {
    running_line line;
    line.limit_m_s.assign(200, 44.4);
    const leg_outcome outcome = run_leg(test_train(), line, 0, 9000);
    ASSERT_TRUE(outcome.run);
    const run_phase& last = outcome.run->phases.back();
    ASSERT_EQ(last.kind, phase_kind::brake);
    EXPECT_NEAR(last.end_m - last.start_m, 44.4 * 44.4 / (2 * 0.5), 0.01);  // 1971.36 m
    EXPECT_NEAR(last.end_s - last.start_s, 44.4 / 0.5, 0.01);
}

TEST(LegRun, NeverFasterThanTheSpeedLimitBound) {
    const line_case line = varied_line();
    const running_line running = running_line_of(line.speeds_kmh, line.gradients);
    std::vector<rolling_stock> trains = {test_train(), test_train(braking_kind::plus_resistance)};
    for (const std::string_view name : builtin_rolling_stock_names()) {
        trains.push_back(*builtin_rolling_stock(name));
    }
    const std::vector<std::pair<std::int64_t, std::int64_t>> legs = {
        {0, 1000}, {0, 6000}, {1700, 2600}, {2400, 11000}, {5950, 19950}, {10000, 14000}};
    for (const rolling_stock& train : trains) {
        for (const auto& [from, to] : legs) {
            const leg_outcome outcome =
                run_leg(train, running, static_cast<double>(from), static_cast<double>(to));
            ASSERT_TRUE(outcome.run) << train.name << " " << from << "-" << to;
            const std::optional<double> bound =
                run_seconds(line.speeds_kmh, from, to, std::nullopt);
            ASSERT_TRUE(bound);
            EXPECT_GT(outcome.run->seconds, *bound) << train.name << " " << from << "-" << to;
        }
    }
}

// Every point of the speed curve is within the speed in force under the whole train and the
// train's top speed, the curve starts and ends at rest and runs forward in place and time.
TEST(LegRun, SpeedCurveKeepsTheLimitsUnderTheWholeTrain) {
    const line_case line = varied_line();
    const running_line running = running_line_of(line.speeds_kmh, line.gradients);
    const rolling_stock train = test_train();
    const leg_outcome outcome = run_leg(train, running, 0, 16000, {1, 1});
    ASSERT_TRUE(outcome.run);
    const std::vector<run_point>& curve = outcome.run->curve;
    ASSERT_GT(curve.size(), 1000U);
    EXPECT_EQ(curve.front().speed_m_s, 0);
    EXPECT_EQ(curve.back().speed_m_s, 0);
    EXPECT_EQ(curve.back().position_m, 16000);
    EXPECT_NEAR(curve.back().time_s, outcome.run->seconds, 1e-9);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const run_point& point = curve[i];
        ASSERT_GT(point.position_m, curve[i - 1].position_m);
        ASSERT_GT(point.time_s, curve[i - 1].time_s);
        double limit = train.max_speed_m_s;
        for (double metre = std::max(0.0, point.position_m - train.length_m);
             metre < point.position_m; metre += 1) {
            limit = std::min(limit, running.limit_m_s[static_cast<std::size_t>(metre / 50)]);
        }
        EXPECT_LE(point.speed_m_s, limit + 1e-6) << "at " << point.position_m << " m";
    }
}

// The 60 km/h stretch from 2000 m to 2500 m: the train brakes to meet it at 2000 m and speeds
// up only when its tail has left it, 400 m after its end.
TEST(LegRun, LowerLimitHoldsUntilTheTailHasPassedIt) {
    const line_case line = varied_line();
    const leg_outcome outcome =
        run_leg(test_train(), running_line_of(line.speeds_kmh, line.gradients), 0, 6000);
    ASSERT_TRUE(outcome.run);
    const run_phase* held = phase_starting_near(*outcome.run, phase_kind::cruise, 2000);
    ASSERT_NE(held, nullptr);
    EXPECT_NEAR(held->end_m, 2900, 1e-6);
    ASSERT_NE(phase_starting_near(*outcome.run, phase_kind::accelerate, 2900), nullptr);
    const run_phase* braking = phase_starting_near(*outcome.run, phase_kind::brake, held->start_m);
    EXPECT_EQ(braking, nullptr) << "the braking before the stretch ends where it starts";
}

// Halving the step moves no phase boundary by more than half a metre, and the default step
// lies within 1 m of a run ten times finer. The slowest boundary to settle is where the
// effort just fails to hold the limit (the freight train leaving the descent at 13000 m):
// there the train's speed and the limit part at a tangent.
TEST(LegRun, PhaseBoundariesConvergeAsTheStepHalves) {
    const line_case line = varied_line();
    const running_line running = running_line_of(line.speeds_kmh, line.gradients);
    for (const rolling_stock& train : {test_train(), test_train(braking_kind::plus_resistance),
                                       *builtin_rolling_stock("freight")}) {
        const leg_outcome fine = run_leg(train, running, 0, 19950, {0.1, 10});
        const leg_outcome half = run_leg(train, running, 0, 19950, {0.5, 10});
        const leg_outcome whole = run_leg(train, running, 0, 19950, {1, 10});
        ASSERT_TRUE(fine.run && half.run && whole.run) << train.name;
        ASSERT_EQ(whole.run->phases.size(), fine.run->phases.size()) << train.name;
        ASSERT_EQ(half.run->phases.size(), fine.run->phases.size()) << train.name;
        for (std::size_t i = 0; i < fine.run->phases.size(); ++i) {
            const double converged = fine.run->phases[i].end_m;
            EXPECT_NEAR(whole.run->phases[i].end_m, converged, 1) << train.name << " " << i;
            EXPECT_NEAR(whole.run->phases[i].end_m, half.run->phases[i].end_m, 0.5)
                << train.name << " " << i;
        }
        EXPECT_NEAR(whole.run->seconds, fine.run->seconds, 0.05) << train.name;
    }
}

// Braking with the resistance and the gradient is shorter uphill than on the level; constant
// braking takes the same distance on both.
TEST(LegRun, PlusResistanceBrakingFeelsTheGradient) {
    running_line level;
    level.limit_m_s.assign(100, 30);
    running_line climb = level;
    climb.gradient_per_mille.assign(100, 10);
    const auto braking_distance = [](const rolling_stock& train, const running_line& line) {
        const leg_outcome outcome = run_leg(train, line, 0, 4000);
        return outcome.run->phases.back().end_m - outcome.run->phases.back().start_m;
    };
    const rolling_stock constant = test_train(braking_kind::constant);
    const rolling_stock added = test_train(braking_kind::plus_resistance);
    EXPECT_NEAR(braking_distance(constant, level), 900, 0.01);
    EXPECT_NEAR(braking_distance(constant, climb), 900, 0.01);
    EXPECT_LT(braking_distance(added, level), 900);
    EXPECT_LT(braking_distance(added, climb), braking_distance(added, level) - 100);
}

// A place between two points of the curve is passed at the time of the run itself: a curve of
// one point every 10 m gives the times of a curve of one point every metre within 0.02 s.
TEST(LegRun, PassingTimesFollowTheCurve) {
    const line_case line = varied_line();
    const running_line running = running_line_of(line.speeds_kmh, line.gradients);
    const leg_outcome sparse = run_leg(test_train(), running, 0, 6000, {1, 10});
    const leg_outcome dense = run_leg(test_train(), running, 0, 6000, {1, 1});
    ASSERT_TRUE(sparse.run && dense.run);
    for (double position : {0.0, 1.0, 333.0, 1999.5, 2950.0, 4321.0, 5999.0, 6000.0}) {
        const std::optional<double> time = passing_time(*sparse.run, position);
        ASSERT_TRUE(time) << position;
        EXPECT_NEAR(*time, *passing_time(*dense.run, position), 0.02) << position;
    }
    EXPECT_EQ(passing_time(*sparse.run, 6000), sparse.run->seconds);
    EXPECT_FALSE(passing_time(*sparse.run, 6001));
}

TEST(LegRun, FailuresNameTheirPlace) {
    running_line line;
    line.limit_m_s.assign(100, 30);
    line.limit_m_s[60] = 0;
    const leg_outcome gap = run_leg(test_train(), line, 0, 4000);
    ASSERT_TRUE(gap.failure);
    EXPECT_EQ(gap.failure->kind, leg_failure_kind::no_speed);
    EXPECT_EQ(gap.failure->cell, 60U);

    const leg_outcome beyond = run_leg(test_train(), line, 4000, 6000);
    ASSERT_TRUE(beyond.failure);
    EXPECT_EQ(beyond.failure->kind, leg_failure_kind::no_speed);
    EXPECT_EQ(beyond.failure->cell, 100U);

    running_line wall = line;
    wall.limit_m_s[60] = 30;
    wall.gradient_per_mille.assign(100, 0);
    std::fill(wall.gradient_per_mille.begin() + 20, wall.gradient_per_mille.end(), 80);
    const leg_outcome stalls = run_leg(test_train(), wall, 0, 4000);
    ASSERT_TRUE(stalls.failure);
    EXPECT_EQ(stalls.failure->kind, leg_failure_kind::stalls);
    EXPECT_GT(stalls.failure->position_m, 1000);

    const leg_outcome backwards = run_leg(test_train(), line, 2000, 1000);
    ASSERT_TRUE(backwards.failure);
    EXPECT_EQ(backwards.failure->kind, leg_failure_kind::no_leg);
}

}  // namespace
}  // namespace scenario
