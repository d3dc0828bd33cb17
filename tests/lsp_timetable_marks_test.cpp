// The times and kilometres that the language server writes beside the records, through the
// real program: the earliest time and the margin at each timetabled station (code lens and
// inlay hints), held to what `inspect --timetable` gives for the same scenario; the quick fix
// of a station time that cannot be kept; the progressive kilometre beside the line's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/lsp_builtin_session.h"

namespace scenario {
namespace {

using namespace testing_support;

using LspTimetableMarks = BuiltinLspSession;

std::string clock_of(long long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The lenses' titles by their line (from 1).
std::map<int, std::string> lens_titles(const json& lenses) {
    std::map<int, std::string> titles;
    for (const json& lens : lenses) {
        titles[lens["range"]["start"]["line"].get<int>() + 1] = lens["command"]["title"];
    }
    return titles;
}

// The text with single-line edits applied, each within one line of CR LF lines.
std::string with_edits(const std::string& text, const json& edits) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // From the last edit back, so that the columns of the earlier ones stand.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        const auto line = (*edit)["range"]["start"]["line"].get<std::size_t>();
        EXPECT_EQ((*edit)["range"]["end"]["line"], line);
        const auto from = (*edit)["range"]["start"]["character"].get<std::size_t>();
        const auto to = (*edit)["range"]["end"]["character"].get<std::size_t>();
        lines[line].replace(from, to - from, (*edit)["newText"].get<std::string>());
    }
    std::string edited;
    for (const std::string& line : lines) {
        edited += line + "\r\n";
    }
    return edited + text.substr(start);
}

json codes_of(const json& diagnostics) {
    json codes = json::array();
    for (const json& told : diagnostics) {
        codes.push_back(told["code"]);
    }
    return codes;
}

TEST_F(LspTimetableMarks, StationTimesAgreeWithTheTimetableView) {
    const lsp_run run = run_language_server(session(
        opened(train_uri(), train_text_) +
        lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", train_uri()}}}}) +
        lsp_request(
            3, "textDocument/inlayHint",
            {{"textDocument", {{"uri", train_uri()}}},
             {"range", {{"start", text_position(44, 0)}, {"end", text_position(44, 99)}}}})));
    ASSERT_FALSE(run.hung);
    const std::map<int, std::string> titles = lens_titles(answer(run, 2)["result"]);

    ASSERT_EQ(run_program({"compile", "--dir", folder_.string(), "--route", "Valdora_Rova",
                           "--train", "5284"})
                  .exit_status,
              0);
    const program_result view =
        run_program({"inspect", "--dir", folder_.string(), "--route", "Valdora_Rova", "--train",
                     "5284", "--timetable", "--json"});
    ASSERT_EQ(view.exit_status, 0) << view.standard_error;
    int timed = 0;
    const json stations = json::parse(view.standard_output)["stations"];
    ASSERT_EQ(stations.size(), 16u) << view.standard_output;
    for (const json& station : stations) {
        if (station["bound_margin_s"].is_null()) {
            continue;  // the first timetabled station, and those without a time
        }
        const auto earliest = static_cast<long long>(station["earliest_s"].get<double>());
        const auto margin = static_cast<long long>(station["bound_margin_s"].get<double>());
        const std::string wanted = "earliest " + clock_of(earliest) + ", " +
                                   std::to_string(margin / 60) + " min " +
                                   std::to_string(margin % 60) + " s to spare";
        bool found = false;
        for (const auto& [line, title] : titles) {
            found = found || title == wanted;
        }
        EXPECT_TRUE(found) << station["nome"] << ": " << wanted;
        ++timed;
    }
    EXPECT_EQ(timed, 4);
    // The first timetabled station (line 38) starts the runs; the untimed ones have no lens.
    EXPECT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles.at(38), "timetable from 13:25:00");
    EXPECT_EQ(titles.count(40), 0u);

    // The hint of EMPOLI (line 45) stands after its name, the last field.
    const json hints = answer(run, 3)["result"];
    ASSERT_EQ(hints.size(), 1u) << hints.dump(2);
    EXPECT_EQ(hints[0]["label"], titles.at(45));
    const std::string empoli_line =
        "stazione,  33800,  4, 600,  0, 0, 0,   1,1,0,  4,1,1, 60, "
        "13,57, 0, EMPOLI";
    ASSERT_NE(train_text_.find(empoli_line), std::string::npos);
    EXPECT_EQ(hints[0]["position"], text_position(44, empoli_line.size()));
}

TEST_F(LspTimetableMarks, TimeThatCannotBeKeptIsFixedToTheEarliestWithTheMarginAsked) {
    // EMPOLI at 13:35 although the fastest run from 13:32 at VALDORA RIFREDI arrives later.
    const std::string early =
        replace_first(train_text_, "60, 13,57, 0, EMPOLI", "60, 13,35, 0, EMPOLI");
    const json empoli_line = {{"start", text_position(44, 0)}, {"end", text_position(44, 0)}};
    for (const int margin : {60, 0}) {
        const json options = margin == 60 ? json::object() : json{{"timeMarginSeconds", margin}};
        const lsp_run told = run_language_server(
            session(opened(train_uri(), early) +
                        lsp_request(2, "textDocument/codeAction",
                                    {{"textDocument", {{"uri", train_uri()}}},
                                     {"range", empoli_line},
                                     {"context", {{"diagnostics", json::array()}}}}),
                    client_capabilities, options));
        ASSERT_FALSE(told.hung);
        EXPECT_EQ(codes_of(last_published(told, train_uri())),
                  json::array({"time-cannot-be-kept"}));
        const json actions = answer(told, 2)["result"];
        ASSERT_EQ(actions.size(), 1u) << actions.dump(2);
        EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "time-cannot-be-kept");
        const std::string fixed = with_edits(early, actions[0]["edit"]["changes"][train_uri()]);

        // The fixed file keeps its time with the margin asked for, and nothing is told.
        const lsp_run again = run_language_server(session(
            opened(train_uri(), fixed) +
            lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", train_uri()}}}})));
        EXPECT_EQ(last_published(again, train_uri()), json::array()) << margin;
        const std::string title = lens_titles(answer(again, 2)["result"]).at(45);
        EXPECT_TRUE(title.ends_with(margin == 60 ? ", 1 min 0 s to spare" : ", 0 s to spare"))
            << title;
    }
}

// The built-in scenario's stations as `inspect --timetable --rolling-stock regional` gives
// them, after a compile of the sources in `folder`.
json inspected_with_regional(const temporary_folder& folder) {
    EXPECT_EQ(run_program({"compile", "--dir", folder.string(), "--route", "Valdora_Rova",
                           "--train", "5284"})
                  .exit_status,
              0);
    const program_result view =
        run_program({"inspect", "--dir", folder.string(), "--route", "Valdora_Rova", "--train",
                     "5284", "--timetable", "--json", "--rolling-stock", "regional"});
    EXPECT_EQ(view.exit_status, 0) << view.standard_error;
    return json::parse(view.standard_output)["stations"];
}

const json regional_options = {{"rollingStock", "regional"}};

TEST_F(LspTimetableMarks, WithARollingStockTheEarliestTimesAreThoseOfItsRun) {
    const auto lenses = [&](const json& options) {
        const lsp_run run = run_language_server(session(
            opened(train_uri(), train_text_) +
                lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", train_uri()}}}}),
            client_capabilities, options));
        EXPECT_FALSE(run.hung);
        return lens_titles(answer(run, 2)["result"]);
    };
    const std::map<int, std::string> by_bound = lenses(json::object());
    const std::map<int, std::string> by_model = lenses(regional_options);
    ASSERT_EQ(by_model.size(), by_bound.size());
    EXPECT_EQ(by_model.at(38), "timetable from 13:25:00");

    int timed = 0;
    for (const json& station : inspected_with_regional(folder_)) {
        if (!station["model_margin_s"].is_number()) {
            continue;
        }
        const auto scheduled = station["scheduled_s"].get<long long>();
        const auto margin = std::llround(station["model_margin_s"].get<double>());
        // The compile runs the model in coarser steps than inspect: a second either way.
        std::vector<std::string> wanted;
        for (long long shift = -1; shift <= 1; ++shift) {
            const long long spare = margin + shift;
            wanted.push_back("earliest " + clock_of(scheduled - spare) + ", " +
                             std::to_string(spare / 60) + " min " + std::to_string(spare % 60) +
                             " s to spare");
        }
        int found = 0;
        for (const auto& [line, title] : by_model) {
            for (const std::string& one : wanted) {
                found += title == one ? 1 : 0;
            }
            // The run starts from rest and stops: it never keeps an earlier time than the bound.
            EXPECT_GE(title, by_bound.at(line)) << line;
        }
        EXPECT_EQ(found, 1) << station["nome"] << ": " << wanted[1];
        ++timed;
    }
    EXPECT_EQ(timed, 4);
    EXPECT_NE(by_model, by_bound);
}

TEST_F(LspTimetableMarks, WithARollingStockTheFixWritesTheEarliestTimeOfItsRun) {
    // EMPOLI ten seconds before the regional unit's run from VALDORA RIFREDI (13:32) can reach
    // it, a time that the bound keeps.
    double model = 0;
    double bound = 0;
    for (const json& station : inspected_with_regional(folder_)) {
        if (station["nome"] == "EMPOLI") {
            model = station["model_s"].get<double>();
            bound = station["bound_s"].get<double>();
        }
    }
    const long long allowed = static_cast<long long>(std::ceil(model)) - 10;
    ASSERT_GT(allowed, bound);
    const long long time = 13 * 3600 + 32 * 60 + allowed;
    const std::string early =
        replace_first(train_text_, "60, 13,57, 0, EMPOLI",
                      "60, " + std::to_string(time / 3600) + "," + std::to_string(time / 60 % 60) +
                          ", " + std::to_string(time % 60) + ", EMPOLI");
    ASSERT_NE(early, train_text_);
    const json empoli_line = {{"start", text_position(44, 0)}, {"end", text_position(44, 0)}};
    const lsp_run plain = run_language_server(session(opened(train_uri(), early)));
    EXPECT_EQ(last_published(plain, train_uri()), json::array());

    const lsp_run told = run_language_server(session(
        opened(train_uri(), early) + lsp_request(2, "textDocument/codeAction",
                                                 {{"textDocument", {{"uri", train_uri()}}},
                                                  {"range", empoli_line},
                                                  {"context", {{"diagnostics", json::array()}}}}),
        client_capabilities, regional_options));
    ASSERT_FALSE(told.hung);
    const json published = last_published(told, train_uri());
    EXPECT_EQ(codes_of(published), json::array({"time-cannot-be-kept"}));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_NE(
        published[0]["message"].get<std::string>().find("the run of the rolling stock \"regional"),
        std::string::npos);
    const json actions = answer(told, 2)["result"];
    ASSERT_EQ(actions.size(), 1u) << actions.dump(2);
    const std::string fixed = with_edits(early, actions[0]["edit"]["changes"][train_uri()]);

    const lsp_run again = run_language_server(session(
        opened(train_uri(), fixed) +
            lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", train_uri()}}}}),
        client_capabilities, regional_options));
    EXPECT_EQ(last_published(again, train_uri()), json::array());
    const std::string title = lens_titles(answer(again, 2)["result"]).at(45);
    EXPECT_TRUE(title.ends_with(", 1 min 0 s to spare")) << title;
}

TEST_F(LspTimetableMarks, ARollingStockThatCannotBeReadIsToldAndTheBoundChecks) {
    const lsp_run run = run_language_server(
        session(opened(train_uri(), train_text_), client_capabilities,
                {{"rollingStock", (folder_.path() / "missing.json").string()}}));
    ASSERT_FALSE(run.hung);
    bool shown = false;
    for (const json& message : run.messages) {
        if (message.value("method", "") == "window/showMessage") {
            const std::string text = message["params"]["message"];
            shown = shown || (text.starts_with("rollingStock: ") &&
                              text.find("missing.json") != std::string::npos);
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(last_published(run, train_uri()), json::array());
}

TEST_F(LspTimetableMarks, KilometresBesideTheLineRecordsFollowTheReferences) {
    // Without references the position is the kilometre: nothing to add.
    const lsp_run plain = run_language_server(session(
        opened(line_uri(), line_text_) +
        lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", line_uri()}}}})));
    EXPECT_EQ(answer(plain, 2)["result"], json::array());

    // The posts count from km 100 at the line's start.
    const std::string referenced =
        replace_first(line_text_, "progressiva chilometrica uno,    0,    0,    0",
                      "progressiva chilometrica uno,    0,    100000,    0");
    const lsp_run run = run_language_server(session(
        opened(line_uri(), referenced) +
        lsp_request(2, "textDocument/codeLens", {{"textDocument", {{"uri", line_uri()}}}}) +
        lsp_request(
            3, "textDocument/inlayHint",
            {{"textDocument", {{"uri", line_uri()}}},
             {"range", {{"start", text_position(14, 0)}, {"end", text_position(15, 0)}}}})));
    EXPECT_EQ(last_published(run, line_uri()), json::array());
    const std::map<int, std::string> titles = lens_titles(answer(run, 2)["result"]);
    // Line 15 is "pendenza  , 300    , 4", line 39 "curvad3,  1150,  300".
    EXPECT_EQ(titles.at(15), "km 100.300");
    EXPECT_EQ(titles.at(39), "km 101.150");
    const json hints = answer(run, 3)["result"];
    ASSERT_EQ(hints.size(), 2u) << hints.dump(2);
    EXPECT_EQ(hints[0]["label"], "km 100.300");
    EXPECT_EQ(hints[0]["position"],
              text_position(14, std::string("pendenza  , 300    , 4").size()));
}

}  // namespace
}  // namespace scenario
