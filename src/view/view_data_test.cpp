// The page's data from a compile of the built-in scenario in memory, and the page around it:
// the objects keep the source lines that placed them, the diagnostics their places on the
// line, the plan its levels from coarse to fine, and no text of the data can end its element.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "compiler/compile_report.h"
#include "source/builtin_line.h"
#include "source/builtin_train.h"
#include "support/compile_test_support.h"
#include "view/compile_view.h"
#include "view/page.h"
#include "view/view_json.h"

namespace scenario::view {
namespace {

using testing_support::source_folder;

// The data of a compile of the texts, held in memory as an editor holds them.
nlohmann::json data_of(const std::string& line_text, const std::string& train_text) {
    const source_folder folder;
    source_texts held;
    held.keep(folder.line_source_path().string(), line_text);
    held.keep(folder.train_source_path().string(), train_text);
    compile_context context({folder.path().string(), builtin_identity(), false});
    context.options.texts = &held;
    context.options.write_compiled_files = false;
    const compile_report report = compile_and_report(context, 1);
    std::string json;
    const status made = view_data_of_compile(context, report.diagnostics, json);
    EXPECT_TRUE(made.ok()) << made.message();
    return nlohmann::json::parse(json);
}

std::string builtin_line() {
    return compose_line_table(builtin_line_table());
}
std::string builtin_train() {
    return compose_line_table(builtin_train_table());
}

const nlohmann::json* object_at(const nlohmann::json& data, const std::string& kind, int cell) {
    for (const nlohmann::json& object : data["objects"]) {
        if (object["kind"] == kind && object["cell"] == cell) {
            return &object;
        }
    }
    return nullptr;
}

TEST(ViewData, ObjectsKeepTheSourceLineThatPlacedThem) {
    const nlohmann::json data = data_of(builtin_line(), builtin_train());
    EXPECT_EQ(data["distance"]["signals"][0], 1000);
    EXPECT_TRUE(data["diagnostics"].empty());
    const std::string train_file = "Valdora_Rova_5284-.txt";
    // {kind, cell, file, line}: a signal, a slowdown, a board of the line file, a station.
    struct expected_origin {
        const char* kind;
        int cell;
        std::string file;
        int line;
    };
    const expected_origin cases[] = {
        {"signal", 21, train_file, 63},
        {"slowdown", 731, train_file, 57},
        {"maximum-speed board", 17, "Valdora_Rova_linea.txt", 93},
    };
    for (const expected_origin& expected : cases) {
        const nlohmann::json* object = object_at(data, expected.kind, expected.cell);
        ASSERT_NE(object, nullptr) << expected.kind << " in cell " << expected.cell;
        EXPECT_EQ((*object)["source"]["file"], expected.file) << expected.kind;
        EXPECT_EQ((*object)["source"]["line"], expected.line) << expected.kind;
    }
    // The slowdown reaches its end, its warning board and the points the compile added.
    const nlohmann::json& slowdown = *object_at(data, "slowdown", 731);
    EXPECT_EQ(slowdown["span"], nlohmann::json::array({36500, 36800}));
    const auto& cells = slowdown["cells"];
    EXPECT_NE(std::find(cells.begin(), cells.end(), 707), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), 737), cells.end());
}

// Every object is found again at the record that placed it, the stretches of line too: a curve
// from the metres its arc drew, a mountain-side stretch from its cells. A stretch shows from
// where its record begins, or later where an arc begins inside the one before it.
TEST(ViewData, EveryObjectOfTheBuiltinScenarioKeepsItsRecord) {
    const nlohmann::json data = data_of(builtin_line(), builtin_train());
    int stretches = 0;
    for (const nlohmann::json& object : data["objects"]) {
        ASSERT_TRUE(object.contains("source")) << object.dump();
        if (object["kind"] == "curve" || object["kind"] == "mountain-side stretch") {
            ++stretches;
            const std::string head =
                object["kind"] == "curve" ? "the curva record at " : "the montagna record at ";
            const std::string record = object["source"]["record"];
            ASSERT_TRUE(record.starts_with(head)) << record;
            EXPECT_LE(std::stoi(record.substr(head.size())), object["metre"].get<int>()) << record;
        }
    }
    EXPECT_EQ(stretches, 47 + 2);  // two of the 48 arcs meet and show as one
}

// A stretch written over another: the arc that begins inside the one before it is drawn from
// where that one ends, and is still its own record's; the cells that two mountain-side
// stretches share keep the later one's.
TEST(ViewData, OverlappingStretchesKeepTheRecordThatDrewThem) {
    std::string line = builtin_line();
    const std::string header = "[curve]";
    line.insert(line.find(header) + header.size(),
                "\r\ncurvas3,  100,  400\r\ncurvad4,  300,  300\r\nmontagna, 1000, 1400, 1\r\n"
                "montagna, 1200, 1600, 2");
    const nlohmann::json data = data_of(line, builtin_train());
    std::map<std::pair<std::string, int>, std::string> records;
    for (const nlohmann::json& object : data["objects"]) {
        if (object.contains("source")) {
            records[{object["kind"], object["metre"]}] = object["source"]["record"];
        }
    }
    EXPECT_EQ((records[{"curve", 100}]), "the curva record at 100 m");
    EXPECT_EQ((records[{"curve", 500}]), "the curva record at 300 m");
    EXPECT_EQ((records[{"mountain-side stretch", 1000}]), "the montagna record at 1000 m");
    EXPECT_EQ((records[{"mountain-side stretch", 1200}]), "the montagna record at 1200 m");
}

TEST(ViewData, PlanLevelsGoFromCoarseToFineAndEachCoversTheWholeLine) {
    const nlohmann::json data = data_of(builtin_line(), builtin_train());
    const nlohmann::json& levels = data["plan"]["levels"];
    ASSERT_GE(levels.size(), 2U);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& level = levels[i];
        ASSERT_EQ(level["m"].size(), level["x"].size());
        EXPECT_EQ(level["m"].front(), 0);
        EXPECT_EQ(level["m"].back(), levels[0]["m"].back());
        EXPECT_TRUE(std::is_sorted(level["m"].begin(), level["m"].end()));
        if (i > 0) {
            EXPECT_LT(level["tolerance"].get<double>(), levels[i - 1]["tolerance"].get<double>());
            EXPECT_GE(level["m"].size(), levels[i - 1]["m"].size());
        }
    }
}

TEST(ViewData, DiagnosticsStandWhereTheirRecordOrTheirCodePlacesThem) {
    std::string train = builtin_train();
    // One value too many on the first signal's line: a warning of the record at 1000 m.
    const std::string signal = "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0";
    const std::size_t at = train.find(signal);
    ASSERT_NE(at, std::string::npos);
    train.insert(at + signal.size(), ", 7");
    // A second signal in the cell of the one at 2100: error 16 at 2100 m.
    const std::size_t second = train.find("segnale,   4600,");
    ASSERT_NE(second, std::string::npos);
    train.replace(second, 16, "segnale,   2100,");
    const nlohmann::json data = data_of(builtin_line(), train);
    const nlohmann::json& diagnostics = data["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 2U) << diagnostics.dump(1);
    EXPECT_EQ(diagnostics[0]["severity"], "warning");
    EXPECT_EQ(diagnostics[0]["metre"], 1000);
    EXPECT_EQ(diagnostics[0]["line"], 63);
    EXPECT_EQ(diagnostics[0]["source_line"], signal + ", 7");
    EXPECT_EQ(diagnostics[1]["severity"], "error");
    EXPECT_EQ(diagnostics[1]["code"], "16");
    EXPECT_EQ(diagnostics[1]["metre"], 2100);
}

// A record that placed no object still stands where it wrote its position: its diagnostic
// gets the metre from its line, the way the author wrote it.
TEST(ViewData, RecordLinesGiveTheirWrittenPosition) {
    struct line_case {
        const char* line;
        bool in_line_file;
        std::optional<std::int64_t> position;
    };
    const line_case cases[] = {
        {"velocita' limite , 42150    ,  150, 7", false, 42150},
        {"pendenza  , 300    , 4", true, 300},
        {"segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0", false, 1000},
        {"- segnale, 1000 is a comment", false, std::nullopt},
        {"sabbia,    300", false, std::nullopt},          // a value, no position
        {"pendenza  , 300    , 4", false, std::nullopt},  // no record of the train file
        {"segnale,   mille, 1", false, std::nullopt},     // no number where the position goes
        {"segnale   1000", false, std::nullopt},          // no field after the key
    };
    for (const line_case& c : cases) {
        EXPECT_EQ(written_position(c.line, c.in_line_file), c.position) << c.line;
    }
    std::string train = builtin_train();
    const std::string limit = "velocita' limite , 42150    ,  150";
    train.insert(train.find(limit) + limit.size(), std::string(100, ' ') + ", 7");
    const nlohmann::json data = data_of(builtin_line(), train);
    ASSERT_EQ(data["diagnostics"].size(), 1U) << data["diagnostics"].dump(1);
    EXPECT_EQ(data["diagnostics"][0]["code"], "surplus-values");
    EXPECT_EQ(data["diagnostics"][0]["metre"], 42150);
    EXPECT_TRUE(data["stop"].is_null());
}

// An error that ends the reading of the train file: the page is told where the drawing stops
// being what the author wrote, and which error says so.
TEST(ViewData, AStopNamesItsLineItsMetreAndItsError) {
    std::string train = builtin_train();
    // A second signal in the cell of the one at 40800: error 16, and the reading ends there.
    const std::size_t second = train.find("segnale,  42150,");
    ASSERT_NE(second, std::string::npos);
    train.replace(second, 16, "segnale,  40800,");
    const nlohmann::json data = data_of(builtin_line(), train);
    const nlohmann::json& stop = data["stop"];
    ASSERT_TRUE(stop.is_object()) << data["diagnostics"].dump(1);
    EXPECT_EQ(stop["file"], "Valdora_Rova_5284-.txt");
    EXPECT_EQ(stop["metre"], 40800);
    ASSERT_TRUE(stop["diagnostic"].is_number());
    const nlohmann::json& error = data["diagnostics"][stop["diagnostic"].get<std::size_t>()];
    EXPECT_EQ(error["code"], "16");
    EXPECT_EQ(error["line"], stop["line"]);
    // What the train file placed after the stop is not on the page.
    for (const nlohmann::json& signal : data["distance"]["signals"]) {
        EXPECT_LE(signal.get<double>(), 40800.0);
    }
    EXPECT_TRUE(data_of(builtin_line(), builtin_train())["stop"].is_null());
}

TEST(ViewData, KilometrePostsReadFromTheReferencesOrAsTheDistance) {
    EXPECT_EQ(data_of(builtin_line(), builtin_train())["kilometre_posts"], nlohmann::json::array());
    std::string line = builtin_line();
    const std::string uno = "progressiva chilometrica uno,    0,    0,    0";
    const std::string due = "progressiva chilometrica due,    0,    0,    0";
    line.replace(line.find(uno), uno.size(), "progressiva chilometrica uno, 10000, 150000, 0");
    line.replace(line.find(due), due.size(), "progressiva chilometrica due, 50000, 190500, 0");
    // Before the first reference the posts count from it; from each reference on, from it.
    EXPECT_EQ(
        data_of(line, builtin_train())["kilometre_posts"],
        nlohmann::json::parse(R"([{"from":0,"reads":140000},{"from":50000,"reads":190500}])"));
}

TEST(ViewData, LineMarksTellTheAddedPointsFromTheAuthorsAndEndTheStations) {
    std::string train = builtin_train();
    const std::string header = "[rallentamenti]";
    train.insert(train.find(header) + header.size(), "\r\nabbattimento, 20000, 120");
    const nlohmann::json data = data_of(builtin_line(), train);
    std::map<std::int64_t, bool> added;
    for (const nlohmann::json& point : data["line_marks"]["abbattimento_points"]) {
        added[point["metre"].get<std::int64_t>()] = point["added"].get<bool>();
    }
    ASSERT_TRUE(added.contains(20000)) << data["line_marks"].dump();
    EXPECT_FALSE(added[20000]);
    // The points around the slowdown at 36500 m, before and inside it.
    EXPECT_TRUE(added[36000]);
    EXPECT_TRUE(added[36300]);
    const nlohmann::json& ends = data["line_marks"]["station_ends"];
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends[0]["station"], "VALDORA S.M.N.");
    EXPECT_EQ(ends[0]["metre"], 300);
}

TEST(ViewPage, NoTextOfTheDataOrTitleEndsItsElementOrTakesAnotherPlace) {
    const std::string page =
        assemble_page("A <b> & @DATA@", R"({"name":"</script><script>alert(1)</script>@STYLE@"})");
    EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(page.find(R"(\u003c/script>\u003cscript>alert(1)\u003c/script>@STYLE@)"),
              std::string::npos);
    EXPECT_NE(page.find("<title>A &lt;b&gt; &amp; @DATA@</title>"), std::string::npos);
    // The page's own style and script stand once each.
    EXPECT_EQ(page.find("@SCRIPT@"), std::string::npos);
    EXPECT_NE(page.find("'use strict';"), std::string::npos);
    EXPECT_EQ(script_safe_json(R"({"a":"<!--"})"), R"({"a":"\u003c!--"})");
}

}  // namespace
}  // namespace scenario::view
