// `inspect --timetable`: every station with the fastest run from the last timetabled station
// under the bound and the braking run, and the margins; the summary notes a time kept with
// less than a minute to spare.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/author_folder.h"
#include "support/mistake_scenario.h"
#include "support/program_run.h"

namespace scenario {
namespace {

using nlohmann::json;
using testing_support::author_folder;
using testing_support::changed;
using testing_support::clean_line_lines;
using testing_support::clean_train_lines;
using testing_support::program_result;
using testing_support::run_program;

const std::string item_file = std::string(SCENARIO_TEST_DATA_DIR) + "/Valdora_Rova_5284.sim";

json timetable_json(std::vector<std::string> args) {
    args.insert(args.begin(), {"inspect", "--timetable", "--json"});
    const program_result result = run_program(args);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    json parsed = json::parse(result.standard_output, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << result.standard_output.substr(0, 500);
    return parsed;
}

TEST(InspectTimetable, BuiltinStationsWithBothRunsAndTheirMargins) {
    const json timetable = timetable_json({item_file});
    ASSERT_EQ(timetable["stations"].size(), 16u);
    EXPECT_EQ(timetable["start_clock"], "13:24:40");
    EXPECT_EQ(timetable["rates"]["acceleration_m_s2"], 0.3);
    EXPECT_EQ(timetable["rates"]["braking_m_s2"], 0.5);
    const json& first = timetable["stations"][0];
    EXPECT_EQ(first["scheduled"], "13:25:00");
    EXPECT_TRUE(first["bound_s"].is_null());
    // To VALDORA RIFREDI: 500 m at 30 km/h, then 2250 m at 115 km/h.
    const json& rifredi = timetable["stations"][1];
    EXPECT_EQ(rifredi["position_m"], 2750);
    EXPECT_NEAR(rifredi["bound_s"].get<double>(), 500 / (30 / 3.6) + 2250 / (115 / 3.6), 0.1);
    // The margin counts the run to the whole second up, as the earliest time does: a time
    // written at the earliest time has a margin of 0.
    EXPECT_EQ(rifredi["bound_margin_s"].get<double>(),
              420 - std::ceil(rifredi["bound_s"].get<double>()));
    std::vector<std::string> timed;
    double previous = -1;
    for (const json& station : timetable["stations"]) {
        EXPECT_GE(station["progressive_m"].get<int>(), previous);
        previous = station["progressive_m"].get<int>();
        if (station["bound_s"].is_null()) {
            continue;
        }
        EXPECT_GT(station["braking_s"].get<double>(), station["bound_s"].get<double>())
            << station["nome"];
        if (!station["scheduled"].is_null()) {
            timed.push_back(station["scheduled"]);
            // The built-in timetable can be kept under both models.
            EXPECT_GT(station["braking_margin_s"].get<double>(), 60) << station["nome"];
        }
    }
    EXPECT_EQ(timed, (std::vector<std::string>{"13:32:00", "13:57:00", "14:15:00", "14:29:00"}));
}

TEST(InspectTimetable, RatesSetTheBrakingRunAndTheTextTellsThem) {
    const json slow = timetable_json({item_file, "--acceleration", "0.1", "--braking", "0.2"});
    const json fast = timetable_json({item_file, "--acceleration", "1", "--braking", "1"});
    EXPECT_GT(slow["stations"][7]["braking_s"].get<double>(),
              fast["stations"][7]["braking_s"].get<double>() + 60);
    EXPECT_EQ(slow["stations"][7]["bound_s"], fast["stations"][7]["bound_s"]);

    const program_result text =
        run_program({"inspect", item_file, "--timetable", "--braking", "0.7"});
    EXPECT_EQ(text.exit_status, 0);
    EXPECT_NE(text.standard_output.find("accelerating at 0.30 m/s2 and braking at 0.70 m/s2"),
              std::string::npos);
    EXPECT_NE(
        text.standard_output.find("  EMPOLI                     33800 m    33.800   13:57:00"),
        std::string::npos);
    EXPECT_NE(run_program({"inspect", item_file, "--timetable", "--braking", "0"}).exit_status, 0);
    EXPECT_NE(run_program({"inspect", item_file, "--braking", "0.5"}).exit_status, 0);
}

// A signal in the indicator board's cell ends the reading of the train file before its last
// speed limit runs on to the end: from 1500 m the cells keep 0 km/h, and the view says why the
// runs from there on are missing instead of leaving them blank.
TEST(InspectTimetable, TellsTheCellWithoutSpeedThatLeavesALegUntimed) {
    author_folder folder;
    folder.write_sources(clean_line_lines(),
                         changed(clean_train_lines(),
                                 {{19, {"segnale,   5000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0"}}}));
    EXPECT_EQ(folder.compile().exit_status, 1);
    const std::vector<std::string> scenario = {"--dir", folder.string(), "--route",
                                               "R",     "--train",       "T"};
    std::vector<std::string> args = {"inspect", "--timetable"};
    args.insert(args.end(), scenario.begin(), scenario.end());
    const program_result text = run_program(args);
    EXPECT_EQ(text.exit_status, 0) << text.standard_error;
    EXPECT_NE(text.standard_output.find(
                  "\n\n  no run from LAGO to PORTO: cell 30 (1500 m) has a speed limit of 0 km/h\n"
                  "  no run from PORTO to MONTE: cell 90 (4500 m) has a speed limit of 0 km/h\n"),
              std::string::npos)
        << text.standard_output;

    const json timetable = timetable_json(scenario);
    ASSERT_EQ(timetable["untimed_legs"].size(), 2u);
    EXPECT_EQ(timetable["untimed_legs"][0], json({{"from", "LAGO"},
                                                  {"to", "PORTO"},
                                                  {"cell", 30},
                                                  {"position_m", 1500},
                                                  {"beyond_series", false}}));
    EXPECT_TRUE(timetable_json({item_file})["untimed_legs"].empty());
}

// A name longer than the station column, or with a letter of two bytes in UTF-8, keeps the
// other columns in line: each row's position ends on the character where the header's does.
TEST(InspectTimetable, LongAndAccentedNamesKeepTheColumnsInLine) {
    author_folder folder;
    folder.write_sources(
        clean_line_lines(),
        changed(clean_train_lines(),
                {{13,
                  {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO DI "
                   "SOPRA E DI SOTTO CON LA DIRAMAZIONE"}},
                 {14,
                  {"stazione,  10000,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,27, 0, "
                   "CITT\xC0"}}}));
    ASSERT_EQ(folder.compile().exit_status, 0);
    const program_result text = run_program(
        {"inspect", "--timetable", "--dir", folder.string(), "--route", "R", "--train", "T"});
    ASSERT_EQ(text.exit_status, 0) << text.standard_error;
    // The characters of a line up to and including the end of `word` in it.
    const auto characters_through = [](const std::string& line, const std::string& word) {
        const std::size_t end = line.find(word) + word.size();
        std::size_t characters = 0;
        for (std::size_t i = 0; i < end; ++i) {
            characters += (static_cast<unsigned char>(line[i]) & 0xC0U) != 0x80U ? 1 : 0;
        }
        return characters;
    };
    std::size_t header_end = 0;
    std::vector<std::string> rows;
    std::istringstream lines(text.standard_output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  station ")) {
            header_end = characters_through(line, "position");
            // The header's second row stands under its first, to the last column.
            std::string second;
            std::getline(lines, second);
            EXPECT_TRUE(second.ends_with("(bound)      run      run    bound  braking")) << second;
            EXPECT_EQ(characters_through(second, "(bound)"), characters_through(line, "earliest"));
        } else if (line.find(" m ") != std::string::npos && line.starts_with("  ") &&
                   !line.starts_with("  no run")) {
            rows.push_back(line);
        }
    }
    ASSERT_EQ(rows.size(), 3u) << text.standard_output;
    EXPECT_TRUE(rows[1].starts_with("  PORTO DI SOPRA E DI SOTTO CON LA DIRAMAZIONE "));
    EXPECT_TRUE(rows[2].starts_with("  CITT\xC3\x80 ")) << rows[2];
    for (const std::string& row : rows) {
        EXPECT_EQ(characters_through(row, " m"), header_end) << row;
    }
}

TEST(InspectTimetable, SummaryNotesATimeKeptWithLessThanAMinuteToSpare) {
    // 4500 m take 3 min 18 s; 8:18:30 leaves 12 s.
    author_folder folder;
    folder.write_sources(
        clean_line_lines(),
        changed(
            clean_train_lines(),
            {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,18,30, PORTO"}}}));
    const program_result compiled = folder.compile();
    EXPECT_EQ(compiled.exit_status, 0);
    EXPECT_EQ(compiled.standard_error.find("warning"), std::string::npos)
        << compiled.standard_error;
    const program_result summary = run_program(
        {"inspect", "--dir", folder.string(), "--route", "R", "--train", "T", "--summary"});
    EXPECT_NE(summary.standard_output.find(
                  "note: station at 4500 m (PORTO): its time 08:18:30 leaves 12 s over the "
                  "fastest run, less than a minute to spare"),
              std::string::npos)
        << summary.standard_output;
    const program_result summary_json = run_program({"inspect", "--dir", folder.string(), "--route",
                                                     "R", "--train", "T", "--summary", "--json"});
    const json parsed = json::parse(summary_json.standard_output);
    ASSERT_EQ(parsed["timetable_notes"].size(), 1u);

    const program_result builtin = run_program({"inspect", item_file, "--summary"});
    EXPECT_EQ(builtin.standard_output.find("note: "), std::string::npos);
}

// With a rolling stock, each leg between timetabled stations is run by the model: a time no
// shorter than the bound, the margin over it up to the whole second, phases that follow one
// another and a speed curve. The regional unit and the intercity keep the built-in timetable;
// the freight train does not.
TEST(InspectTimetable, RollingStockRunsEachLegWithItsMargin) {
    for (const std::string name : {"regional", "intercity", "freight"}) {
        const json timetable = timetable_json({item_file, "--rolling-stock", name});
        ASSERT_TRUE(timetable.contains("model_legs")) << name;
        EXPECT_NE(timetable["rolling_stock"]["name"].get<std::string>().find(name),
                  std::string::npos);
        const json& legs = timetable["model_legs"];
        ASSERT_EQ(legs.size(), 4u) << name;
        bool all_kept = true;
        for (const json& leg : legs) {
            ASSERT_TRUE(leg["failure"].is_null()) << name << " " << leg;
            const double model = leg["model_s"].get<double>();
            EXPECT_NEAR(leg["margin_s"].get<double>(),
                        leg["allowed_s"].get<double>() - std::ceil(model), 1)
                << name << " " << leg;
            EXPECT_NEAR(leg["margin_percent"].get<double>(),
                        leg["margin_s"].get<double>() / model * 100, 0.1);
            all_kept = all_kept && leg["margin_s"].get<double>() >= 0;
        }
        EXPECT_EQ(all_kept, name != "freight") << name;
        std::size_t leg = 0;
        for (const json& station : timetable["stations"]) {
            if (station["bound_s"].is_null()) {
                EXPECT_TRUE(station["model_s"].is_null()) << name << " " << station;
                continue;
            }
            EXPECT_GT(station["model_s"].get<double>(), station["bound_s"].get<double>())
                << name << " " << station["nome"];
            if (!station["scheduled"].is_null()) {
                EXPECT_EQ(station["model_margin_s"], legs[leg]["margin_s"]) << name;
                EXPECT_EQ(station["model_s"], legs[leg]["model_s"]) << name;
                ++leg;
            }
        }
        // The phases of each leg follow one another from its start to its stop.
        const json& phases = timetable["phases"];
        ASSERT_FALSE(phases.empty());
        double position = 0;
        double time = 0;
        for (const json& phase : phases) {
            EXPECT_TRUE(phase["kind"] == "accelerate" || phase["kind"] == "cruise" ||
                        phase["kind"] == "brake")
                << phase;
            if (phase["start_s"].get<double>() == 0) {
                time = 0;
            } else {
                EXPECT_NEAR(phase["start_m"].get<double>(), position, 0.011) << phase;
                EXPECT_NEAR(phase["start_s"].get<double>(), time, 0.011) << phase;
            }
            EXPECT_GT(phase["end_m"].get<double>(), phase["start_m"].get<double>()) << phase;
            position = phase["end_m"].get<double>();
            time = phase["end_s"].get<double>();
        }
        EXPECT_EQ(phases.back()["end_m"], 80850) << name;
        EXPECT_EQ(phases.back()["kind"], "brake") << name;
        const json& curve = timetable["speed_curve"];
        ASSERT_GT(curve["position_m"].size(), 1000u) << name;
        ASSERT_EQ(curve["time_s"].size(), curve["position_m"].size());
        ASSERT_EQ(curve["speed_m_s"].size(), curve["position_m"].size());
        for (const json& speed : curve["speed_m_s"]) {
            EXPECT_GE(speed.get<double>(), 0);
            EXPECT_LE(speed.get<double>(),
                      timetable["rolling_stock"]["max_speed_m_s"].get<double>() + 0.01);
        }
        EXPECT_EQ(curve["position_m"].back(), 80850);
        EXPECT_EQ(curve["speed_m_s"].back(), 0);
    }
}

TEST(InspectTimetable, RollingStockLegsInTheText) {
    const program_result text =
        run_program({"inspect", item_file, "--timetable", "--rolling-stock", "regional"});
    ASSERT_EQ(text.exit_status, 0) << text.standard_error;
    const json timetable = timetable_json({item_file, "--rolling-stock", "regional"});
    const std::string& out = text.standard_output;
    EXPECT_NE(out.find("\n  model run of the rolling stock regional multiple unit"),
              std::string::npos)
        << out;
    // The leg to EMPOLI with its length, the time allowed, the model's time, and its margin in
    // seconds, per cent and minutes per 100 km, as the JSON gives them.
    const json& empoli = timetable["model_legs"][1];
    const std::string row = out.substr(out.find("\n  VALDORA RIFREDI          EMPOLI") + 1);
    const auto minutes = [](double seconds) {
        const long long whole = std::llround(seconds);
        return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") +
               std::to_string(whole % 60);
    };
    std::ostringstream expected;
    expected << "31.050 km    25:00      " << minutes(empoli["model_s"].get<double>()) << "     "
             << minutes(empoli["margin_s"].get<double>());
    EXPECT_NE(row.substr(0, row.find('\n')).find(expected.str()), std::string::npos)
        << row.substr(0, row.find('\n'));
    EXPECT_NE(
        row.find(std::to_string(std::llround(empoli["margin_percent"].get<double>() * 10) / 10)),
        std::string::npos);
}

// Without a rolling stock nothing of the model shows, in the text or the JSON.
TEST(InspectTimetable, NoModelWithoutARollingStock) {
    const json timetable = timetable_json({item_file});
    EXPECT_FALSE(timetable.contains("phases"));
    EXPECT_FALSE(timetable.contains("model_legs"));
    EXPECT_FALSE(timetable["stations"][1].contains("model_s"));
    const program_result text = run_program({"inspect", item_file, "--timetable"});
    EXPECT_EQ(text.standard_output.find("model run"), std::string::npos);
}

TEST(InspectTimetable, RollingStockMistakesStopTheCommand) {
    author_folder folder;
    folder.write("train.json", R"({"name": "t", "mass_kg": 0, "rotating_mass_factor": 1,
        "length_m": 100, "max_speed_m_s": 30, "resistance": {"a_N": 0, "b_N_per_m_s": 0,
        "c_N_per_m2_s2": 0}, "tractive_effort": [[0, 100000]],
        "braking": {"kind": "constant", "deceleration_m_s2": 0.5}})");
    const program_result bad = run_program(
        {"inspect", item_file, "--timetable", "--rolling-stock", folder.path_text("train.json")});
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_EQ(bad.standard_output, "");
    EXPECT_EQ(bad.standard_error, "scenario-builder inspect: rolling stock " +
                                      folder.path_text("train.json") +
                                      ": mass_kg: must be above 0, not 0\n");
    const program_result unknown =
        run_program({"inspect", item_file, "--timetable", "--rolling-stock", "express"});
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_NE(unknown.standard_error.find("not a built-in rolling stock (regional, intercity, "
                                          "freight)"),
              std::string::npos)
        << unknown.standard_error;
    const program_result without_timetable =
        run_program({"inspect", item_file, "--summary", "--rolling-stock", "regional"});
    EXPECT_EQ(without_timetable.exit_status, 64);
}

}  // namespace
}  // namespace scenario
