#include <gtest/gtest.h>

#include <cstdio>

#include "running/leg_run.h"

namespace scenario {
namespace {

rolling_stock osrd_reference_train() {
    rolling_stock train;
    train.name = "reference 850 t";
    train.mass_kg = 850000;
    train.rotating_mass_factor = 1.05;
    train.length_m = 400;
    train.max_speed_m_s = 83.33;
    train.resistance = {5525, 244.8, 13.2192};
    train.tractive_effort = {{0, 450000}, {83.33, 180000}};
    train.braking = {braking_kind::constant, 0.5};
    return train;
}

TEST(ReferenceRuns, Explore) {
    running_line line;
    line.limit_m_s.assign(200, 44.4);
    line.gradient_per_mille.assign(200, 0);
    for (double grad : {0.0, 20.0}) {
        line.gradient_per_mille.assign(200, grad);
        for (double step : {4.0, 2.0, 1.0, 0.5, 0.1}) {
            for (auto [from, to] : {std::pair{0.0, 6000.0}, std::pair{6000.0, 10000.0}}) {
                const leg_outcome out = run_leg(osrd_reference_train(), line, from, to, {step, 10});
                ASSERT_TRUE(out.run);
                std::printf("grad %g step %g leg %g-%g: %.4f s", grad, step, from, to,
                            out.run->seconds);
                for (const run_phase& p : out.run->phases) {
                    std::printf(" [%s %.3f-%.3f]", std::string(phase_name(p.kind)).c_str(),
                                p.start_m, p.end_m);
                }
                std::printf("\n");
            }
        }
    }
}

}  // namespace
}  // namespace scenario
