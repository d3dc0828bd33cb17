// The timetable judged by a rolling stock's run in the compile: each leg is run by the model,
// never faster than the bound, the built-in timetable is kept by the built-in regional unit,
// and the memory that the language server keeps between compiles gives exactly the runs that
// a compile without it gives, after a change of the line under one leg as before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile_routine.h"
#include "compiler/fastest_run.h"
#include "compiler/run_speeds.h"
#include "compiler/warning_codes.h"
#include "running/builtin_rolling_stock.h"
#include "source/builtin_line.h"
#include "source/builtin_train.h"
#include "support/temporary_folder.h"

namespace scenario {
namespace {

using testing_support::temporary_folder;

std::shared_ptr<const rolling_stock> builtin_stock(const char* name) {
    const std::optional<rolling_stock> stock = builtin_rolling_stock(name);
    EXPECT_TRUE(stock.has_value()) << name;
    return std::make_shared<const rolling_stock>(stock.value_or(rolling_stock{}));
}

class TimetableModel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dati_linea(folder_.string(), builtin_identity()).ok());
        ASSERT_TRUE(dati_treno(folder_.string(), builtin_identity()).ok());
    }

    compile_options options(std::shared_ptr<const rolling_stock> stock,
                            std::shared_ptr<model_run_memory> memory = nullptr) const {
        compile_options o{folder_.string(), builtin_identity(), /*delete_sources=*/false};
        o.write_compiled_files = false;
        o.stock = std::move(stock);
        o.model_memory = std::move(memory);
        return o;
    }

    // The train source with one text replaced.
    void change_train(const std::string& from, const std::string& to) const {
        const std::string path = folder_.string() + "/" + train_source_name(builtin_identity());
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        std::string changed = text.str();
        const std::size_t at = changed.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        changed.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary) << changed;
    }

    temporary_folder folder_;
};

std::vector<std::string> cannot_keep(const compile_context& context) {
    std::vector<std::string> told;
    for (const recorded_warning& warning : context.errors.warnings()) {
        if (warning.code == warning_code::time_cannot_be_kept.code) {
            told.push_back(warning.message);
        }
    }
    return told;
}

TEST_F(TimetableModel, EveryLegIsRunAndNeverFasterThanTheBound) {
    for (const char* name : {"regional", "intercity", "freight"}) {
        compile_context context(options(builtin_stock(name)));
        ASSERT_EQ(memorizza_percorso(context, 1).how, compile_outcome::end::compiled);
        const std::vector<int> speeds = speeds_in_force(context);
        ASSERT_EQ(context.model_legs.size(), 4u) << name;
        for (const model_leg_time& leg : context.model_legs) {
            ASSERT_TRUE(leg.seconds.has_value()) << name << " " << leg.from;
            const std::optional<double> bound = run_seconds(speeds, leg.from, leg.to, std::nullopt);
            ASSERT_TRUE(bound.has_value());
            EXPECT_GT(*leg.seconds, *bound) << name << " " << leg.from << " to " << leg.to;
        }
        const std::vector<std::string> told = cannot_keep(context);
        // The regional unit and the intercity keep the built-in timetable; the freight train
        // keeps only its first leg (docs/source-formats.md).
        EXPECT_EQ(told.size(), std::string(name) == "freight" ? 3u : 0u) << name;
        for (const std::string& message : told) {
            EXPECT_NE(message.find("the run of the rolling stock \"freight"), std::string::npos)
                << message;
        }
    }
    // Without a rolling stock nothing is run.
    compile_context bound(options(nullptr));
    ASSERT_EQ(memorizza_percorso(bound, 1).how, compile_outcome::end::compiled);
    EXPECT_TRUE(bound.model_legs.empty());
}

std::vector<std::optional<double>> leg_seconds(const compile_context& context) {
    std::vector<std::optional<double>> seconds;
    seconds.reserve(context.model_legs.size());
    for (const model_leg_time& leg : context.model_legs) {
        seconds.push_back(leg.seconds);
    }
    return seconds;
}

TEST_F(TimetableModel, TheMemoryOfEarlierCompilesGivesTheRunsOfAFreshCompile) {
    const auto stock = builtin_stock("regional");
    const auto memory = std::make_shared<model_run_memory>();
    compile_context first(options(stock, memory));
    ASSERT_EQ(memorizza_percorso(first, 1).how, compile_outcome::end::compiled);

    // A lower limit from 15 km, on the second leg only.
    change_train("velocita' limite , 15000    ,  115", "velocita' limite , 15000    ,   60");
    compile_context remembered(options(stock, memory));
    ASSERT_EQ(memorizza_percorso(remembered, 1).how, compile_outcome::end::compiled);
    compile_context fresh(options(stock));
    ASSERT_EQ(memorizza_percorso(fresh, 1).how, compile_outcome::end::compiled);
    EXPECT_EQ(leg_seconds(remembered), leg_seconds(fresh));
    // The change slowed the second leg and left the others as they were.
    const auto before = leg_seconds(first);
    const auto after = leg_seconds(fresh);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_GT(after[1].value_or(0), before[1].value_or(0));
    EXPECT_EQ(before[2], after[2]);
    EXPECT_EQ(before[3], after[3]);
}

}  // namespace
}  // namespace scenario
