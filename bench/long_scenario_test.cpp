// The generated scenario that the benchmarks compile keeps its own timetable: a compile of it
// at any length tells no station time that cannot be kept, against the speed-limit bound and
// against the run of the built-in regional unit, so that the benchmarks time a compile that
// reports nothing about its timetable.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_routine.h"
#include "compiler/warning_codes.h"
#include "running/builtin_rolling_stock.h"
#include "scenario_folder.h"

namespace scenario::bench {
namespace {

struct kept_case {
    std::int32_t length = 0;
    const char* stock = "";  // a built-in rolling stock; empty for the bound
};

class LongScenarioTimetable : public ::testing::TestWithParam<kept_case> {};

TEST_P(LongScenarioTimetable, CompilesWithoutATimeThatCannotBeKept) {
    const kept_case& c = GetParam();
    compile_options options = scenario_folder::of_length(c.length).options();
    options.write_compiled_files = false;
    if (*c.stock != '\0') {
        const std::optional<rolling_stock> stock = builtin_rolling_stock(c.stock);
        ASSERT_TRUE(stock.has_value());
        options.stock = std::make_shared<const rolling_stock>(*stock);
    }
    compile_context context(options);
    const compile_outcome outcome = memorizza_percorso(context, 1);
    ASSERT_EQ(outcome.how, compile_outcome::end::compiled);
    EXPECT_EQ(context.errors.codice_errore, 0);
    std::vector<std::string> told;
    for (const recorded_warning& warning : context.errors.warnings()) {
        if (warning.code == warning_code::time_cannot_be_kept.code) {
            told.push_back(warning.message);
        }
    }
    EXPECT_TRUE(told.empty()) << told.size() << " times cannot be kept, the first: "
                              << (told.empty() ? "" : told.front());
    if (*c.stock != '\0') {
        // Every leg was run by the model, none left to the bound.
        EXPECT_FALSE(context.model_legs.empty());
        for (const model_leg_time& leg : context.model_legs) {
            EXPECT_TRUE(leg.seconds.has_value()) << leg.from << " to " << leg.to;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongScenarioTimetable,
                         ::testing::Values(kept_case{10000, ""}, kept_case{82000, ""},
                                           kept_case{400000, ""}, kept_case{1000000, ""},
                                           kept_case{82000, "regional"},
                                           kept_case{1000000, "regional"},
                                           kept_case{1000000, "intercity"}),
                         // "m1000000_regional": the same name at every run.
                         [](const ::testing::TestParamInfo<kept_case>& info) {
                             const std::string stock = info.param.stock;
                             return "m" + std::to_string(info.param.length) +
                                    (stock.empty() ? std::string("_bound") : "_" + stock);
                         });

}  // namespace
}  // namespace scenario::bench
