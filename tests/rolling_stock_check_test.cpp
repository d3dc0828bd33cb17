// The timetable checked against a rolling stock's run, through the real program: `compile`,
// `check` and `documents` given `--rolling-stock` tell `[time-cannot-be-kept]` where the
// model's run cannot keep a time that the speed-limit bound keeps, name the rolling stock and
// give the earliest time of its run, which `inspect --timetable --rolling-stock` agrees with;
// the train sheet's times and margins come from the run; a rolling-stock file with a mistake
// stops each command with its key and reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/author_folder.h"
#include "support/mistake_scenario.h"

namespace scenario {
namespace {

using testing_support::author_compiled_files;
using testing_support::author_folder;
using testing_support::changed;
using testing_support::clean_line_lines;
using testing_support::clean_train_lines;
using testing_support::program_result;
using testing_support::run_program;

// PORTO, 4500 m from LAGO (08:15:00), timed so that the bound (3 min 18 s at 60 and 100 km/h)
// keeps it and no train that starts from rest and stops there does.
std::vector<std::string> tight_train_lines() {
    return changed(
        clean_train_lines(),
        {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,18,30, PORTO"}}});
}

std::vector<std::string> args_of(const author_folder& folder, const std::string& command) {
    if (command == "check-collection") {
        return {"check", folder.string()};
    }
    return {command, "--dir", folder.string(), "--route", "R", "--train", "T"};
}

std::string clock_of(long long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The model's time from LAGO to a station, in seconds, as `inspect --timetable` runs it.
double inspected_model_s(const author_folder& folder, const std::string& stock,
                         const std::string& station) {
    const program_result compiled = folder.compile();
    EXPECT_LT(compiled.exit_status, 2) << compiled.standard_error;
    const program_result view =
        run_program({"inspect", "--dir", folder.string(), "--route", "R", "--train", "T",
                     "--timetable", "--json", "--rolling-stock", stock});
    EXPECT_EQ(view.exit_status, 0) << view.standard_error;
    const nlohmann::json parsed = nlohmann::json::parse(view.standard_output);
    for (const nlohmann::json& row : parsed["stations"]) {
        if (row["nome"] == station && row["model_s"].is_number()) {
            return row["model_s"].get<double>();
        }
    }
    ADD_FAILURE() << "no model time at " << station << ": " << view.standard_output;
    return 0;
}

// The name that a built-in rolling stock gives itself.
std::string stock_name(const std::string& stock) {
    const program_result view =
        run_program({"inspect", "--dir", SCENARIO_TEST_DATA_DIR, "--route", "Valdora_Rova",
                     "--train", "5284", "--timetable", "--json", "--rolling-stock", stock});
    EXPECT_EQ(view.exit_status, 0) << view.standard_error;
    return nlohmann::json::parse(view.standard_output)["rolling_stock"]["name"];
}

struct judged_case {
    const char* command;  // "compile", "check", "documents" or "check-collection"
    const char* stock;
};

class TimetableAgainstTheModel : public ::testing::TestWithParam<judged_case> {};

TEST_P(TimetableAgainstTheModel, TellsTheTimeThatTheRunCannotKeep) {
    const judged_case& c = GetParam();
    author_folder folder;
    folder.write_sources(clean_line_lines(), tight_train_lines());
    std::vector<std::string> args = args_of(folder, c.command);
    // The bound keeps PORTO's time: nothing is told of it.
    const program_result bound = run_program(args);
    EXPECT_EQ(bound.standard_error.find("time-cannot-be-kept"), std::string::npos)
        << bound.standard_error;
    EXPECT_EQ(bound.standard_output.find("time-cannot-be-kept"), std::string::npos);

    args.insert(args.end(), {"--rolling-stock", c.stock});
    if (std::string(c.command) == "documents") {
        args.push_back("--force");  // over the documents that the bound timed
    }
    const program_result judged = run_program(args);
    EXPECT_LT(judged.exit_status, 2) << judged.standard_error;
    const std::string report = judged.standard_error + judged.standard_output;
    const std::size_t told = report.find("[time-cannot-be-kept]");
    ASSERT_NE(told, std::string::npos) << report;
    const std::size_t line_start = report.rfind('\n', told) + 1;
    const std::string message = report.substr(line_start, told - line_start);
    EXPECT_NE(message.find("R_T-.txt:13"), std::string::npos) << message;
    // The rolling stock is named as its file names it; the built-ins by what they are.
    EXPECT_NE(
        message.find("but the run of the rolling stock \"" + stock_name(c.stock) + "\" takes"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("allows 3 min 30 s from 08:15:00"), std::string::npos) << message;
    EXPECT_EQ(message.find("without accelerating"), std::string::npos) << message;

    // The earliest time is the run's, as inspect gives it: the compile's coarser step moves it
    // by a second at most.
    const double model = inspected_model_s(folder, c.stock, "PORTO");
    const auto earliest = static_cast<long long>(8 * 3600 + 15 * 60 + std::ceil(model));
    const bool named = message.find("give this station " + clock_of(earliest) + " or later") !=
                           std::string::npos ||
                       message.find("give this station " + clock_of(earliest + 1) + " or later") !=
                           std::string::npos ||
                       message.find("give this station " + clock_of(earliest - 1) + " or later") !=
                           std::string::npos;
    EXPECT_TRUE(named) << message << " (inspect: " << model << " s)";
}

INSTANTIATE_TEST_SUITE_P(Commands, TimetableAgainstTheModel,
                         ::testing::Values(judged_case{"compile", "regional"},
                                           judged_case{"check", "intercity"},
                                           judged_case{"check-collection", "freight"},
                                           judged_case{"documents", "regional"}),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.command) + "_" + info.param.stock;
                             for (char& ch : name) {
                                 ch = ch == '-' ? '_' : ch;
                             }
                             return name;
                         });

struct refused_case {
    const char* command;
    const char* json;
    const char* told;  // the key and the reason
};

class RefusedRollingStock : public ::testing::TestWithParam<refused_case> {};

TEST_P(RefusedRollingStock, StopsTheCommandWithTheKeyAndTheReason) {
    const refused_case& c = GetParam();
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    folder.write("train.json", c.json);
    std::vector<std::string> args = args_of(folder, c.command);
    args.insert(args.end(), {"--rolling-stock", folder.path_text("train.json")});
    const program_result result = run_program(args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.standard_error.find(c.told), std::string::npos) << result.standard_error;
    EXPECT_NE(result.standard_error.find("train.json"), std::string::npos) << result.standard_error;
    for (const char* compiled : author_compiled_files) {
        EXPECT_FALSE(folder.holds(compiled)) << compiled;
    }
    EXPECT_FALSE(folder.holds("R_T_scheda_treno.txt"));
}

const char* const good_but_braking =
    R"({"name": "t", "mass_kg": 850000, "rotating_mass_factor": 1.05, "length_m": 400,
        "max_speed_m_s": 44.4,
        "resistance": {"a_N": 5525, "b_N_per_m_s": 244.8, "c_N_per_m2_s2": 13.2192},
        "tractive_effort": [[0, 450000], [83.33, 180000]],
        "braking": {"kind": "const", "deceleration_m_s2": 0.5}})";

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedRollingStock,
    ::testing::Values(refused_case{"compile", good_but_braking, "braking.kind"},
                      refused_case{"check", "{\"name\": 3}", "name: "},
                      refused_case{"check-collection", "not json", "train.json"},
                      refused_case{"documents", good_but_braking, "braking.kind"}));

TEST(RollingStockNamed, ThatIsNeitherBuiltInNorAFileIsRefused) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    const program_result result = folder.compile({"--rolling-stock", "tram"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.standard_error.find("tram"), std::string::npos) << result.standard_error;
}

// "1.7", "-1.3", "12": Rec as the train sheet writes it.
std::string rec_text(double seconds) {
    const double tenths = std::nearbyint(seconds / 6);
    char text[32];
    if (std::fabs(tenths) < 100) {
        std::snprintf(text, sizeof text, "%.1f", tenths / 10);
        std::string result = text;
        return result.ends_with(".0") ? result.substr(0, result.size() - 2) : result;
    }
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(seconds / 60));
    return text;
}

TEST(DocumentsWithARollingStock, TimeTheSheetByTheRun) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    ASSERT_EQ(run_program(args_of(folder, "documents")).exit_status, 0);
    const std::string by_bound = folder.read("R_T_scheda_treno.txt");
    std::vector<std::string> args = args_of(folder, "documents");
    args.insert(args.end(), {"--force", "--rolling-stock", "regional"});
    const program_result result = run_program(args);
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    const std::string by_model = folder.read("R_T_scheda_treno.txt");
    EXPECT_NE(by_model, by_bound);

    // Rec at PORTO (08:20, 5 min from LAGO) and MONTE (08:27, 7 min from PORTO) is the margin
    // over the run's time up to the whole second, as inspect gives it.
    const program_result compiled = folder.compile();
    ASSERT_EQ(compiled.exit_status, 0) << compiled.standard_error;
    const program_result view =
        run_program({"inspect", "--dir", folder.string(), "--route", "R", "--train", "T",
                     "--timetable", "--json", "--rolling-stock", "regional"});
    ASSERT_EQ(view.exit_status, 0) << view.standard_error;
    int checked = 0;
    const nlohmann::json parsed = nlohmann::json::parse(view.standard_output);
    for (const nlohmann::json& row : parsed["stations"]) {
        if (!row["model_margin_s"].is_number()) {
            continue;
        }
        const std::string name = row["nome"];
        const std::size_t at = by_model.find("| " + name);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string sheet_row = by_model.substr(at, by_model.find("\r\n", at) - at);
        const std::string rec = rec_text(row["model_margin_s"].get<double>());
        EXPECT_NE(sheet_row.find("| " + rec + std::string(4 - rec.size(), ' ') + "|"),
                  std::string::npos)
            << sheet_row << " wants " << rec;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace scenario
