// The slips that authors still make, each applied to a clean scenario written from the guide
// (coastal_scenario.h) and told at the author's line, alike by `check --format json` and by
// the language server with both files open in the editor: the same file, line, severity and
// code from both, and nothing else. A compile that stops at the stamping is one of them: its
// error stands at the record that caused it in every report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "source/code_page.h"
#include "support/author_folder.h"
#include "support/coastal_scenario.h"
#include "support/lsp_session.h"
#include "support/mistake_scenario.h"

namespace scenario {
namespace {

using namespace testing_support;

enum class source { line, train };
constexpr source L = source::line;
constexpr source T = source::train;

// One diagnostic as both front ends must give it: file, line (from 1), severity and code.
using told = std::tuple<std::string, int, std::string, std::string>;

told at(source file, int line, const std::string& level, const std::string& code) {
    return {file == L ? author_line_source : author_train_source, line, level, code};
}

struct slip {
    const char* name;
    std::vector<line_change> line_changes;
    std::vector<line_change> train_changes;
    std::vector<told> expected;

    friend void PrintTo(const slip& s, std::ostream* out) { *out << s.name; }
};

std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string code_text(const json& code) {
    return code.is_string() ? code.get<std::string>() : code.dump();
}

// What `check --format json` tells of the one scenario in the folder, in report order.
std::vector<told> told_by_check(const author_folder& folder, json* report = nullptr) {
    const program_result result = run_program({"check", "--format", "json", folder.string()});
    const json document = json::parse(result.standard_output, nullptr, false);
    if (document.is_discarded() || document["scenarios"].size() != 1) {
        ADD_FAILURE() << "no report of one scenario:\n"
                      << result.standard_output << result.standard_error;
        return {};
    }
    if (report != nullptr) {
        *report = document;
    }
    std::vector<told> list;
    for (const json& d : document["scenarios"][0]["diagnostics"]) {
        list.emplace_back(file_name(d["file"]), d["line"].get<int>(), d["severity"],
                          code_text(d["code"]));
    }
    return list;
}

std::string opened(const std::filesystem::path& file, const std::string& text) {
    return lsp_notification("textDocument/didOpen", {{"textDocument",
                                                      {{"uri", "file://" + file.string()},
                                                       {"languageId", "scenario"},
                                                       {"version", 1},
                                                       {"text", text}}}});
}

// What the language server last published for the two files, opened in an editor that reads
// them in the simulator's code page, as the editor guide sets it up.
std::vector<told> told_by_server(const author_folder& folder) {
    const auto line = folder.file(author_line_source);
    const auto train = folder.file(author_train_source);
    const lsp_run run =
        run_language_server(lsp_request(1, "initialize", {{"capabilities", json::object()}}) +
                            lsp_notification("initialized") +
                            opened(line, windows_1252_to_utf8(folder.read(author_line_source))) +
                            opened(train, windows_1252_to_utf8(folder.read(author_train_source))) +
                            lsp_request(99, "shutdown") + lsp_notification("exit"));
    EXPECT_FALSE(run.hung);
    std::vector<told> list;
    for (const auto& file : {line, train}) {
        json last = json::array();
        for (const json& message : run.messages) {
            if (message.value("method", "") == "textDocument/publishDiagnostics" &&
                message["params"]["uri"] == "file://" + file.string()) {
                last = message["params"]["diagnostics"];
            }
        }
        for (const json& d : last) {
            list.emplace_back(file.filename().string(), d["range"]["start"]["line"].get<int>() + 1,
                              d["severity"] == 1 ? "error" : "warning", code_text(d["code"]));
        }
    }
    return list;
}

std::vector<told> sorted(std::vector<told> list) {
    std::sort(list.begin(), list.end());
    return list;
}

class Slips : public testing::TestWithParam<slip> {};

TEST_P(Slips, AreToldAtTheirLineByTheCommandLineAndTheEditorAlike) {
    const slip& s = GetParam();
    author_folder folder;
    folder.write_sources(changed(coastal_line_lines(), s.line_changes),
                         changed(coastal_train_lines(), s.train_changes));
    EXPECT_EQ(sorted(told_by_check(folder)), sorted(s.expected));
    EXPECT_EQ(sorted(told_by_server(folder)), sorted(s.expected));
}

// clang-format off
const slip slips[] = {
    {"Clean", {}, {}, {}},
    // A speed board at the very start of the line: its speeds would go where the compiled
    // grid keeps its format stamp (its second speed, where the scenario code goes), and the
    // compile stops there.
    {"SpeedBoardAtTheStart",
     {{24, {"indicatori_vmax, 0, 60, 0, 0, 0, 60, 0, 0, 0", "indicatori_vmax, 1200, 80, 85, 90, 0, 80, 85, 90, 0"}}},
     {},
     {at(L, 24, "error", "1250")}},
    {"SpeedBoardWithOnlyASecondSpeedAtTheStart",
     {{24, {"indicatori_vmax, 10, 0, 60, 0, 0, 0, 60, 0, 0", "indicatori_vmax, 1200, 80, 85, 90, 0, 80, 85, 90, 0"}}},
     {},
     {at(L, 24, "error", "1251")}},
    // Comment markers of other formats: the slowdown stays in force.
    {"HashBeforeARecord", {}, {{17, {"# rallentamento,   10000, 60, 300, 0, 1, 0"}}},
     {at(T, 17, "warning", "comment-marker")}},
    {"SlashesBeforeARecord", {}, {{17, {"// rallentamento,   10000, 60, 300, 0, 1, 0"}}},
     {at(T, 17, "warning", "comment-marker")}},
    {"SemicolonBeforeARecord", {}, {{17, {";rallentamento,   10000, 60, 300, 0, 1, 0"}}},
     {at(T, 17, "warning", "comment-marker")}},
    {"RemBeforeARecord", {}, {{17, {"REM rallentamento,   10000, 60, 300, 0, 1, 0"}}},
     {at(T, 17, "warning", "comment-marker")}},
    // Past the end of the 16000 m line, every kind.
    {"SignalPastTheEnd", {}, {{21, {"segnale,  16500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {at(T, 21, "warning", "beyond-line-end")}},
    {"PointPastTheEnd", {},
     {{21, {"segnale,  12500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0", "abbattimento, 16500, 1"}}},
     {at(T, 22, "warning", "beyond-line-end")}},
    {"SpeedLimitPastTheEnd", {}, {{11, {"velocita' limite ,  17000    ,  120"}}},
     {at(T, 11, "warning", "beyond-line-end")}},
    {"KilometreReferencePastTheEnd", {{5, {"progressiva chilometrica uno,    17000,    17000,    0"}}}, {},
     {at(L, 5, "warning", "beyond-line-end")}},
    {"GradientPastTheEnd", {{17, {"pendenza  , 17000  , 0"}}}, {},
     {at(L, 17, "warning", "beyond-line-end")}},
    {"CurvePastTheEnd", {{22, {"curvas4,  16500, 300"}}}, {},
     {at(L, 22, "warning", "beyond-line-end")}},
    // Slips of the clock and of numbers.
    {"ClockOnATwelveHourDial", {},
     {{13, {"stazione,      0,  8, 400,  1, 0, 0,   4,0,0,  2,1,0,  1,  21,40, 0, MARINA"}},
      {14, {"stazione,   7000,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 45,  21,48, 0, SCOGLIERA"}},
      {15, {"stazione,  14500,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  21,56, 0, FARO"}}},
     {at(T, 7, "warning", "clock-hours-early")}},
    {"ClockHoursEarly", {}, {{7, {"orologio,    7  0  0"}}},
     {at(T, 7, "warning", "clock-hours-early")}},
    // "10 000": the slowdown reads 10, 0, 60, 300, 0, 1 and lands at the line's start.
    {"BlankAsThousandsSeparator", {}, {{17, {"rallentamento,   10 000, 60, 300, 0, 1, 0"}}},
     {at(T, 17, "warning", "blank-split-number"), at(T, 17, "warning", "speed-value"),
      at(T, 17, "error", "1251")}},
    {"ByteOrderMarkBeforeAKey", {}, {{19, {"\xEF\xBB\xBFsegnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0"}}},
     {at(T, 19, "warning", "invisible-character")}},
    {"ZeroWidthSpaceBeforeANumber", {{24, {"indicatori_vmax,\xE2\x80\x8B 1200, 80, 85, 90, 0, 80, 85, 90, 0"}}}, {},
     {at(L, 24, "warning", "invisible-character"), at(L, 24, "error", "25")}},
    {"RecordCutByALoneCarriageReturn", {},
     {{14, {"stazione,   7000,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 45,\r  9,48, 0, SCOGLIERA"}}},
     {at(T, 14, "error", "25"), at(T, 15, "warning", "unread-key")}},
    {"RecordCutByAHardWrap", {},
     {{14, {"stazione,   7000,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 45,", "  9,48, 0, SCOGLIERA"}}},
     {at(T, 14, "error", "25"), at(T, 15, "warning", "unread-key")}},
    // Follow-on errors and slips marked where they are mended.
    {"NegativeSlowdownLength", {}, {{17, {"rallentamento,   10000, 60, -300, 0, 1, 0"}}},
     {at(T, 17, "warning", "end-before-start"), at(T, 17, "error", "13")}},
    {"TimeGoingBackwards", {},
     {{14, {"stazione,   7000,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 45,  9,58, 0, SCOGLIERA"}}},
     {at(T, 14, "warning", "timetable-order"), at(T, 15, "warning", "timetable-order")}},
    {"MisspeltTrainHeader", {}, {{3, {"[generle]"}}},
     {at(T, 3, "error", "no-general-header")}},
    {"MisspeltLineHeader", {{3, {"[generle]"}}}, {},
     {at(L, 3, "error", "102")}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Authors, Slips, testing::ValuesIn(slips),
                         [](const auto& info) { return std::string(info.param.name); });

// A board written in kilometres lands at the line's start: the stop is one error of the
// report, at the record's position, in the author's words, in every format.
class StopAtTheStamping : public testing::Test {
  protected:
    void SetUp() override {
        folder_.write_sources(changed(coastal_line_lines(),
                                      {{30, {"cartello indicatore,  12,   (  Km. ) (12.000)"}}}),
                              coastal_train_lines());
    }
    author_folder folder_;
};

TEST_F(StopAtTheStamping, IsOneLocatedErrorOfEveryReport) {
    json report;
    EXPECT_EQ(told_by_check(folder_, &report), std::vector<told>({at(L, 30, "error", "1250")}));
    const json& scenario = report["scenarios"][0];
    EXPECT_EQ(scenario["errors"], 1);
    EXPECT_TRUE(scenario["failed"].get<bool>());
    const json& error = scenario["diagnostics"][0];
    // The position under the caret, and what to write instead.
    EXPECT_EQ(error["column"], 23);
    const std::string message = error["message"];
    for (const char* phrase : {"the cartello indicatore record at 12 m", "first 75 m",
                               "was meant in kilometres, write 12000"}) {
        EXPECT_NE(message.find(phrase), std::string::npos) << phrase << " in " << message;
    }

    const program_result text = run_program({"check", folder_.string()});
    EXPECT_EQ(text.exit_status, 1);
    EXPECT_NE(text.standard_output.find("1 error, 0 warnings; stopped"), std::string::npos)
        << text.standard_output;

    const program_result github = run_program({"check", "--format", "github", folder_.string()});
    EXPECT_NE(github.standard_output.find("::error file=" + folder_.path_text(author_line_source) +
                                          ",line=30,"),
              std::string::npos)
        << github.standard_output;
    EXPECT_EQ(github.standard_output.find("title=compile stopped"), std::string::npos)
        << github.standard_output;

    const json sarif =
        json::parse(run_program({"check", "--format", "sarif", folder_.string()}).standard_output);
    const json& results = sarif["runs"][0]["results"];
    ASSERT_EQ(results.size(), 1U) << results.dump(2);
    EXPECT_EQ(results[0]["ruleId"], "1250");
    EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["region"]["startLine"], 30);
}

TEST_F(StopAtTheStamping, CompileTellsItAtTheRecordAndWritesNothing) {
    const program_result result = folder_.compile();
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.standard_error.find(folder_.path_text(author_line_source) +
                                         ":30: error 1250: the cartello indicatore record"),
              std::string::npos)
        << result.standard_error;
    EXPECT_TRUE(result.standard_error.ends_with("\n Errore n. 1250\n")) << result.standard_error;
    for (const char* name : author_compiled_files) {
        EXPECT_FALSE(folder_.holds(name)) << name;
    }
}

// The earliest time of a station is one time for the compile and for `inspect --timetable`:
// the warning names it, the timetable lists it, and written there it is kept with a margin of 0.
TEST(EarliestTime, IsTheTimeTheCompileNamesAndCanBeKept) {
    // FARO, 7500 m after SCOGLIERA, one minute after it: no train keeps that.
    const auto faro_at = [](const std::string& hours_minutes_seconds) {
        return line_change{15,
                           {"stazione,  14500,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  " +
                            hours_minutes_seconds + ", FARO"}};
    };
    author_folder folder;
    folder.write_sources(coastal_line_lines(),
                         changed(coastal_train_lines(), {faro_at("9,49, 0")}));
    const program_result tight = folder.compile();
    const std::string marker = "give this station ";
    const std::size_t at = tight.standard_error.find(marker);
    ASSERT_NE(at, std::string::npos) << tight.standard_error;
    const std::string earliest = tight.standard_error.substr(at + marker.size(), 8);
    const json listed = json::parse(
        run_program({"inspect", "--timetable", "--json", folder.string()}).standard_output);
    const json& faro = listed["stations"][2];
    const int hours = std::stoi(earliest.substr(0, 2));
    const int minutes = std::stoi(earliest.substr(3, 2));
    const int seconds = std::stoi(earliest.substr(6, 2));
    EXPECT_EQ(faro["earliest_s"].get<double>(), (hours * 60 + minutes) * 60 + seconds);

    folder.write_sources(coastal_line_lines(),
                         changed(coastal_train_lines(),
                                 {faro_at(std::to_string(hours) + "," + std::to_string(minutes) +
                                          "," + std::to_string(seconds))}));
    const program_result kept = folder.compile();
    EXPECT_EQ(kept.exit_status, 0);
    EXPECT_EQ(kept.standard_error.find("time-cannot-be-kept"), std::string::npos)
        << kept.standard_error;
    const json again = json::parse(
        run_program({"inspect", "--timetable", "--json", folder.string()}).standard_output);
    EXPECT_EQ(again["stations"][2]["bound_margin_s"], 0) << again["stations"][2].dump();
}

// A compile that never starts, here for want of its line file, is in the report asked for,
// not only on standard error.
TEST(CompileThatNeverStarts, IsInTheReportAskedFor) {
    author_folder folder;
    folder.write(author_train_source, crlf_text(coastal_train_lines()));
    const program_result result = folder.compile({"--format", "json"});
    EXPECT_EQ(result.exit_status, 2);
    const json report = json::parse(result.standard_output, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << result.standard_output;
    EXPECT_EQ(report["exit_status"], 2);
    const std::string unreadable = report["scenarios"][0]["unreadable"];
    EXPECT_NE(unreadable.find(author_line_source), std::string::npos) << unreadable;

    const program_result github = folder.compile({"--format", "github"});
    EXPECT_EQ(github.standard_output.rfind("::error file=", 0), 0U) << github.standard_output;
}

}  // namespace
}  // namespace scenario
