// The mistakes that authors make, each applied to one clean scenario and compiled through the
// command line: the diagnostic that tells it stands at the author's line, with its severity and
// the words that say what happened; it comes with no other diagnostic than those the mistake
// itself leads to, and a warning fails the compile under --werror. The clean scenario gives no
// diagnostic at all, and every mistake compiles to the bytes (and the exit status) that the
// program gave before it told any of them: the warnings and the scan beyond the compiled part
// change nothing compiled. Only a mistake that loses a whole part of the scenario (a train file
// that yields nothing) changes the exit status, from 0 to 1, and not a byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/author_folder.h"
#include "support/mistake_scenario.h"
#include "support/program_under_test.h"

namespace scenario {
namespace {

using testing_support::author_compiled_files;
using testing_support::author_folder;
using testing_support::author_line_source;
using testing_support::author_train_source;
using testing_support::changed;
using testing_support::clean_line_lines;
using testing_support::clean_train_lines;
using testing_support::crlf_text;
using testing_support::line_change;

// Which of the two author sources a diagnostic is expected in. path_of turns it into the path that
// the report prints in front of the line number.
enum class source { line, train };

// One diagnostic that a mistake must produce. The test builds the text that a report line must
// start with from file, line and head. It then needs some line with that start to contain every
// phrase, and finally counts the report's warnings and errors against others plus one.
struct told {
    source file;
    // The line number in that source as the report prints it. whole_file (0) drops the ":LINE"
    // part, so the expected start becomes "PATH: " followed by head.
    int line;
    std::string head;  // what follows "FILE:LINE: ": "warning: ", "error 25: ", ...
    // Fragments looked for with find, anywhere in the line and in any order. All of them must sit
    // in the same report line, so a phrase found only on another line of the report does not
    // count.
    std::vector<std::string> phrases;
    // The warnings and errors told besides this one (notes are not counted): most mistakes
    // are told once and nothing else in the scenario is warned about.
    int others = 0;
};

// How a mistake's file is saved, when that is the mistake.
enum class saving { single_bytes, utf16_with_mark, utf16_without_mark, utf8_with_mark };

// Which source is passed through saved_text before it is written, and how. The defaults (train,
// single_bytes) leave both sources as plain text, so most table rows give no saved_file at all.
struct saved_file {
    // The default names the train source, but with single_bytes that choice changes nothing.
    source file = source::train;
    saving as = saving::single_bytes;
};

// One table row: the edits that turn the clean scenario into the mistake, the diagnostic expected,
// and what the compile must return. The fields after expected all have defaults, so a row that
// only warns and exits with 0 can end at its told value.
struct mistake {
    // Used as the gtest parameter name and as the first word of a line in mistakes_compiled.txt.
    // It must therefore be unique, hold no space, and use only characters that gtest accepts in
    // test names.
    const char* name;
    std::vector<line_change> line_changes;
    // Edits for the train source, handed to changed() together with clean_train_lines().
    std::vector<line_change> train_changes;
    // The one diagnostic that the report must contain; its others field also fixes how many
    // warnings and errors may appear in all.
    told expected;
    // Compared with the exit status of the compile command. Together with a "warning: " head, 0
    // also triggers the rerun under --werror, which must then end with 1.
    int exit_status = 0;
    // Extra command-line options appended after "--train T". Rows that have options get no line in
    // mistakes_compiled.txt and take no part in the byte comparison; only AreToldAtTheAuthorsLine
    // runs them.
    std::vector<std::string> options = {};
    saved_file saved = {};
    // A whole part of the scenario is lost: an error without a code of the compiled scenario,
    // exit status 1 where the program without the check ended with 0, the same bytes.
    bool loses_a_part = false;

    // gtest prints a parameter through PrintTo when a test fails. Printing only the name keeps
    // that output short and readable, instead of a dump of the struct's vectors and strings.
    friend void PrintTo(const mistake& m, std::ostream* out) { *out << m.name; }
};

// Short aliases, so that each row's told value fits on the one line that the table keeps for it.
constexpr source L = source::line;
constexpr source T = source::train;
// A file as a whole, not one of its lines.
constexpr int whole_file = 0;

// The mistakes, by the line of the clean scenario that each changes.
// The table keeps one mistake per block, its expected message on one line.
// clang-format off
const mistake mistakes[] = {
    // Keywords misspelt or in the wrong letter case: the record is lost, and told.
    {"MisspeltStation",
     {},
     {{13, {"stazoine,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "warning: ", {"\"stazoine\" names no record", "17 fields", "did you mean `stazione`?"}}},
    {"MisspeltGradient",
     {{15, {"pendneza  , 6000   , -3"}}},
     {},
     {L, 15, "warning: ", {"\"pendneza\" names no record", "did you mean `pendenza`?"}}},
    {"MisspeltMountain",
     {{24, {"montangna, 9000,9400,1"}}},
     {},
     {L, 24, "warning: ", {"did you mean `montagna`?"}}},
    {"MisspeltBoard",
     {{26, {"cartelo indicatore,  5000,    (  Km. ) (5.000)"}}},
     {},
     {L, 26, "warning: ", {"did you mean `cartello`?"}}},
    {"MisspeltSignal",
     {},
     {{19, {"segnal,   3000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0"}}},
     {T, 19, "warning: ", {"did you mean `segnale`?"}}},
    {"MisspeltSlowdown",
     {},
     {{16, {"rallentameno,   7000, 60, 200, 0, 1, 0"}}},
     {T, 16, "warning: ", {"did you mean `rallentamento`?"}}},
    {"MisspeltSpeedLimit",
     {},
     {{10, {"velocta' limite ,  1500    ,  100"}}},
     {T, 10, "warning: ", {"did you mean `velocita'`?"}}},
    {"CapitalisedCabSignalling",
     {{11, {"Ripetizione segnali 4 codici,    1000,    11000"}}},
     {},
     {L, 11, "warning: ", {"names no setting", "did you mean `ripetizione`?", "lower case"}}},
    {"CapitalisedReference",
     {{6, {"Progressiva chilometrica due,    0,    100,    0"}}},
     {},
     {L, 6, "warning: ", {"did you mean `progressiva`?", "lower case"}}},
    {"CapitalisedBackground",
     {{8, {"Sfondo uno,    1"}}},
     {},
     {L, 8, "warning: ", {"did you mean `sfondo`?"}}},

    // Keys in the wrong part or file.
    {"RecordInTheGeneralPart",
     {{10, {"sfondo tre,    0", "pendenza, 300, 2"}}},
     {},
     {L, 11, "warning: ", {"names the pendenza record", "records are read only after the general part"}}},
    {"SettingInTheRecordPart",
     {{17, {"[curve]", "sfondo due, 3"}}},
     {},
     {L, 18, "warning: ", {"names the sfondo due setting", "ended at the section header on line 12"}}},
    {"TrainRecordInTheLineFile",
     {{23, {"[montagne]", "segnale, 4000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0"}}},
     {},
     {L, 24, "warning: ", {"names the segnale record of the train file"}}},
    {"SettingBeforeTheHeader",
     {{1, {"lunghezza percorso, 12000"}}},
     {},
     {L, 1, "warning: ", {"stands before the \"[generale]\" header"}}},
    {"ValuesWithoutTheirKey",
     {},
     {{19, {"   3000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0"}}},
     {T, 19, "warning: ", {"this line starts with the value \"3000\"", "a record starts with its keyword"}}},

    // Values too many or too few on a line, numbers split by a comma.
    {"SurplusValue",
     {{15, {"pendenza, 6000, -3, 5"}}},
     {},
     {L, 15, "warning: ", {"the pendenza record at 6000 m takes 2 values, and its line holds 1 more", "\"5\""}}},
    {"SurplusValueInASignal",
     {},
     {{19, {"segnale,   3000, 2, 4, 0, 0, 0, 0,     2, 1, 0, 0, 0"}}},
     {T, 19, "warning: ", {"the segnale record at 3000 m takes 11 values"}}},
    {"SurplusValueInAStationMovesTheName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "warning: ", {"the stazione record at 4500 m takes 17 values", "\"PORTO\"", "its last value, the text, is \"0\""}, 3}},
    {"TextAfterANumber",
     {},
     {{6, {"sabbia,    300 kg"}}},
     {T, 6, "warning: ", {"the sabbia record takes 1 value", "\"kg\""}}},
    {"TwoRecordsOnALine",
     {{14, {"pendenza  , 2000   , 0, pendenza, 2500, 1"}}},
     {},
     {L, 14, "warning: ", {"holds 3 more", "starts a pendenza record"}}},
    {"CommentAfterARecord",
     {{14, {"pendenza  , 2000   , 0, - in galleria"}}},
     {},
     {L, 14, "warning: ", {"\"- in galleria\" is read where a keyword is expected, as a comment"}}},
    {"DecimalComma",
     {{15, {"pendenza  , 6000   , -3,5"}}},
     {},
     {L, 15, "warning: ", {"\"-3,5\" is read as two numbers, -3 and 5", "decimal comma"}}},
    {"ThousandsSeparator",
     {{4, {"lunghezza percorso,    12,000"}}},
     {},
     {L, 4, "warning: ", {"\"12,000\" is read as two numbers", "thousands separator (write 12000)"}, 7},
     1},
    {"StationWithoutItsName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0"}}},
     {T, 13, "warning: ", {"has 16 of its 17 values on its own line", "value 17, \"stazione\", is taken from line 14"}}},
    {"RecordOnTwoLines",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0", "  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "warning: ", {"values 10 to 17 are taken from line 14", "write each record on one line"}}},
    {"MissingValueTakenFromTheNextRecord",
     {},
     {{19, {"segnale,   3000, 2, 4, 0, 0, 0,     2, 1, 0, 0"}}},
     {T, 19, "error 25: ", {"the segnale record at 3000 m: its line holds only 10 of its 11 values", "taken from line 20, which holds \"segnale\""}},
     1},
    {"LineEndingWithAComma",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,", "  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "error 25: ", {"the stazione record at 4500 m", "the line ends with a comma"}, 1},
     1},
    {"NumberWithADecimalPoint",
     {},
     {{13, {"stazione,   4.500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "error 25: ", {"the stazione record: expected a whole number, found \"4.500\""}},
     1},

    // Comments.
    {"CommentWithACommaReadAsARecord",
     {},
     {{11, {"- nota, vedi la stazione nuova"}}},
     {T, 11, "warning: ", {"this comment holds a comma", "\"vedi la stazione nuova\"", "as a stazione record"}, 1},
     1},
    {"CommentWithACommaMakesTheRecordFail",
     {},
     {{11, {"- nota, vedi la stazione nuova"}}},
     {T, 11, "error 25: ", {"the stazione record: its line holds none of its 17 values", "taken from line 12"}, 1},
     1},
    {"CommentWithACommaInTheLineFile",
     {{19, {"- il ponte, curva stretta"}}},
     {},
     {L, 19, "warning: ", {"this comment holds a comma", "as a curva record"}, 1},
     1},
    {"ThirdCommentNamingARecord",
     {},
     {{17, {"- a", "- b", "- il segnale nuovo"}}},
     {T, 19, "warning: ", {"a third comment line in a row", "read as a segnale record"}, 1},
     1},

    // Texts beyond ASCII.
    {"Utf8StationName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, CITT\xC3\x80"}}},
     {T, 13, "warning: ", {"the name \"CITT\xC3\x80\" holds bytes beyond 7-bit ASCII", "it shows \"CITT\xC3\x83\xE2\x82\xAC\"", "--utf8"}}},
    {"SingleByteStationName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, CITT\xC0"}}},
     {T, 13, "warning: ", {"it shows \"CITT\xC3\x80\""}}},
    {"EscapeInStationName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, CITTA\x1b[2J"}}},
     {T, 13, "warning: ", {"the name \"CITTA\\x1b[2J\" holds a control character", "byte 0x1B, at its character 6", "[text-control]"}}},
    {"BellsInBoardText",
     {{26, {"cartello indicatore,  5000,    (  Km. ) \a(5.000)\a"}}},
     {},
     {L, 26, "warning: ", {"the text", "holds 2 control characters", "byte 0x07"}}},
    {"Utf8BoardText",
     {{26, {"cartello indicatore,  5000,    (  Km. ) (5.000) \xE2\x86\x92"}}},
     {},
     {L, 26, "warning: ", {"the cartello indicatore record at 5000 m: the text"}}},
    {"CharacterWithoutAPlaceInTheCodePage",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, \xC5\x81" "ODZ"}}},
     {T, 13, "error: ", {"holds \"\xC5\x81\" (U+0141), which has no place in Windows-1252", "nothing is written"}},
     2,
     {"--utf8"}},

    // Errors, at the author's record, and what lies beyond the compiled part.
    {"SlowdownOfLengthZero",
     {},
     {{16, {"rallentamento,   7000, 60, 0, 0, 1, 0"}}},
     {T, 16, "error 13 at 7050 m: ", {"the rallentamento record at 7000 m (its start in cell 141)"}},
     1},
    {"NoCellAheadOfASignal",
     {{26, {"cartello indicatore,  5300, (a)", "cartello indicatore,  5350, (b)", "cartello indicatore,  5000,    (  Km. ) (5.000)"}}},
     {{20, {"segnale,   5400, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0", "segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {T, 20, "error 11 at 5450 m: ", {"the segnale record at 5400 m (cell 109)", "the rallentamento record at 7000 m on line 16", "the cartello indicatore record at 5300 m on line 26 of"}},
     1},
    {"NoCellAheadOfASlowdown",
     {{26, {"cartello indicatore,  6650, (a)", "cartello indicatore,  6700, (b)", "cartello indicatore,  6750, (c)", "cartello indicatore,  5000,    (  Km. ) (5.000)"}}},
     {},
     {T, 16, "error 12 at 7050 m: ", {"the rallentamento record at 7000 m (its start in cell 141)", "no free cell among cells 134 to 136"}},
     1},
    {"ReferenceOffTheCells",
     {{5, {"progressiva chilometrica uno,    0,    125,    0"}}},
     {},
     {L, 5, "error 2: ", {"the progressiva chilometrica uno setting (0, 125, 0)"}},
     1},
    {"StationOffTheCellsAndTheHundreds",
     {},
     {{13, {"stazione,   4525,  2, 650,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO"}}},
     {T, 13, "error 9 at 4525 m: beyond the compiled part: ", {"the length 650 m is not a multiple of 100 m"}, 1},
     1},
    {"CabSignallingWithBothEndsOffTheCells",
     {{11, {"ripetizione segnali 4 codici,    1025,    11025"}}},
     {},
     {L, 11, "error 4: beyond the compiled part: ", {"ends at 11025 m"}, 1},
     1},
    {"MistakeAfterAnError",
     {},
     {{13, {"stazione,   4510,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, PORTO"}},
      {20, {"segnale,   3000, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {T, 20, "error 16 at 3000 m: beyond the compiled part: ", {"cell 61 already holds a signal"}, 1},
     1},
    {"TrainFileBeyondALineError",
     {{24, {"montagna, 9000,9400,1", "cartello indicatore,  2500, (x)"}}},
     {{19, {"segnal,   3000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0"}}},
     {T, 19, "warning: beyond the compiled part: ", {"did you mean `segnale`?"}, 1},
     1},
    {"RecordBeyondTheGridLeavesTheRestToTheScan",
     {{4, {"lunghezza percorso,    1000"}}},
     {},
     {L, 24, "error 15 at 9000 m: beyond the compiled part: ", {"the montagna record at 9000 m lies beyond the cell grid"}, 4},
     1},

    // Whole files that yield nothing: told once, at the file.
    {"TrainFileSavedAsUtf16",
     {},
     {},
     {T, whole_file, "error: ", {"saved as UTF-16 (little-endian)", "nothing in it is read", "save it as Windows-1252 or ASCII", "[utf16-source]"}},
     1, {}, {T, saving::utf16_with_mark}, true},
    {"TrainFileSavedAsUtf16WithoutMark",
     {},
     {},
     {T, whole_file, "error: ", {"saved as UTF-16", "[utf16-source]"}},
     1, {}, {T, saving::utf16_without_mark}, true},
    {"LineFileSavedAsUtf16",
     {},
     {},
     {L, whole_file, "error 102: ", {"saved as UTF-16", "its \"[generale]\" header cannot be found"}},
     2, {}, {L, saving::utf16_with_mark}},
    {"TrainFileSavedWithAByteOrderMark",
     {},
     {},
     {T, 1, "warning: ", {"saved as UTF-8 with a byte-order mark", "[byte-order-mark]"}},
     0, {}, {T, saving::utf8_with_mark}},
    {"MisspeltTrainHeader",
     {},
     {{3, {"[generle]"}}},
     {T, 3, "error: ", {"has no \"[generale]\" header", "did you mean \"[generle]\" at line 3?", "[no-general-header]"}},
     1, {}, {}, true},
    {"MisspeltLineHeader",
     {{3, {"[generael]"}}},
     {},
     {L, 3, "error 102: ", {"did you mean \"[generael]\" at line 3?"}},
     2},
    {"TrainFileWithoutRecords",
     {},
     {{4, {}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}, {9, {}}, {10, {}}, {11, {}}, {12, {}}, {13, {}}, {14, {}}, {15, {}}, {16, {}}, {17, {}}, {18, {}}, {19, {}}, {20, {}}},
     {T, whole_file, "error: ", {"holds no record after its \"[generale]\" header", "[no-train-records]"}},
     1, {}, {}, true},
    {"LineRecordsWithoutASectionHeader",
     {{12, {""}}, {17, {""}}, {21, {""}}, {23, {""}}, {25, {""}}, {27, {""}}},
     {},
     {L, whole_file, "error: ", {"general part runs to its end", "none of its 9 records is read", "[no-record-part]"}},
     1, {}, {}, true},
    {"UnclosedSectionHeader",
     {{12, {"[pendenze"}}},
     {},
     {L, 12, "warning: ", {"has no closing \"]\"", "does not end the general part", "[unclosed-header]"}, 4}},

    // Values that no line or train can have.
    {"ClockMinutesOf60OrMore",
     {},
     {{7, {"orologio,    8  75  0"}}},
     {T, 7, "warning: ", {"orologio 8 75 0 is not a time of day", "[clock-time]"}}},
    // The timetable against the line: 4500 m take 3 min 18 s at 60 and 100 km/h, and the
    // run must start before the first station's time.
    {"StartClockAfterFirstDeparture",
     {},
     {{7, {"orologio,    8  16  0"}}},
     {T, 12, "warning: ", {"its time 08:15:00 is before the start clock 08:16:00", "[clock-after-departure]"}}},
    {"TimeThatNoTrainCanKeep",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,17, 0, PORTO"}}},
     {T, 13, "warning: ", {"allows 2 min 0 s from 08:15:00 at the station at 0 m (LAGO) to 08:17:00", "the fastest run takes 3 min 18 s", "give this station 08:18:18 or later", "[time-cannot-be-kept]"}}},
    {"TimesGoingBackwards",
     {},
     {{14, {"stazione,  10000,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,19, 0, MONTE"}}},
     {T, 14, "warning: ", {"the stazione record at 10000 m (MONTE): its time 08:19:00 is earlier than 08:20:00 at the station at 4500 m (PORTO)", "[timetable-order]"}, 1}},
    {"StationHoursOf24OrMore",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  25,20, 0, PORTO"}}},
     {T, 13, "warning: ", {"the time 25:20:0 is not a time of day", "[station-time]"}, 2}},
    {"SpeedLimitOfZero",
     {},
     {{10, {"velocita' limite ,  1500    ,  0"}}},
     {T, 10, "warning: ", {"the velocita' limite record at 1500 m: a speed of 0 km/h", "[speed-value]"}}},
    {"SpeedLimitFarAboveTheBoards",
     {},
     {{10, {"velocita' limite ,  1500    ,  1000"}}},
     {T, 10, "warning: ", {"1000 km/h is far above the fastest speed on the line's boards, 100 km/h"}}},
    {"SlowdownSpeedAndLengthSwapped",
     {},
     {{16, {"rallentamento,   7000, 500, 50, 0, 1, 0"}}},
     {T, 16, "warning: ", {"500 km/h is far above", "the speed and the length written the other way round"}}},
    {"GeneralValueNeverSet",
     {},
     {{4, {}}},
     {T, 3, "warning: ", {"never sets numero vetture (0 coaches)", "[value-not-set]"}}},
    {"GeneralValueSetTwice",
     {},
     {{6, {"sabbia,    300", "sabbia,    200"}}},
     {T, 7, "warning: ", {"sabbia is set again", "replaces the one set on line 6", "[setting-repeated]"}}},
    {"EmptyStationName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, "}}},
     {T, 13, "warning: ", {"the name is empty", "[station-name]"}}},
    {"DuplicatedStationName",
     {},
     {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, LAGO"}}},
     {T, 13, "warning: ", {"the name \"LAGO\" is the name of the station at 0 m too"}}},
    {"StationPastTheEndOfTheLine",
     {},
     {{14, {"stazione,  11900,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,27, 0, MONTE"}}},
     {T, 14, "warning: ", {"its area reaches 12200 m, past the end of the line at 12000 m", "[beyond-line-end]"}}},
    {"StationWhollyPastTheEndOfTheLine",
     {},
     {{14, {"stazione,  13000,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,27, 0, MONTE"}}},
     {T, 14, "warning: ", {"the stazione record at 13000 m lies wholly past the end of the line at 12000 m (lunghezza percorso)", "[beyond-line-end]"}}},
    {"SlowdownWhollyPastTheEndOfTheLine",
     {},
     {{16, {"rallentamento,  13000, 60, 200, 0, 1, 0"}}},
     {T, 16, "warning: ", {"the rallentamento record at 13000 m lies wholly past the end of the line at 12000 m (lunghezza percorso)", "[beyond-line-end]"}}},
    {"BoardPastTheEndOfTheLine",
     {{26, {"cartello indicatore,  12500,    (  Km. ) (5.000)"}}},
     {},
     {L, 26, "warning: ", {"the cartello indicatore record at 12500 m stands past the end of the line"}}},
    {"MountainKindOutsideTheGuide",
     {{24, {"montagna, 9000,9400,5"}}},
     {},
     {L, 24, "warning: ", {"kind 5 is none of 1, 2 and 3", "[mountain-kind]"}}},
    {"BoardFaceWithStripesButNoSpeed",
     {{22, {"indicatori_vmax, 2500, 0, 0, 0, 2, 90, 95, 100, 0"}}},
     {},
     {L, 22, "warning: ", {"the left face has strisces 2 but no speed", "[board-face]"}}},
    {"MountainEndBeforeItsStart",
     {{24, {"montagna, 9400,9000,1"}}},
     {},
     {L, 24, "warning: ", {"the end comes before the start", "[end-before-start]"}}},
    {"CabSignallingEndBeforeItsStart",
     {{11, {"ripetizione segnali 4 codici,    11000,    1000"}}},
     {},
     {L, 11, "warning: ", {"ripetizione segnali from 11000 m to 1000 m: the end comes before the start"}}},
    {"TwoReferencesAtOnePosition",
     {{5, {"progressiva chilometrica uno,    3000,    0,    0"}}, {6, {"progressiva chilometrica due,    3000,    100,    0"}}},
     {},
     {L, 6, "warning: ", {"stands at 3000 m, like progressiva chilometrica uno", "a tie for the greatest clears all three", "[reference-position]"}}},
    {"ReferenceKeyGivenTwice",
     {{6, {"progressiva chilometrica uno,    3000,    100,    0"}}},
     {},
     {L, 6, "warning: ", {"progressiva chilometrica uno is given again", "given on line 5, which are lost"}}},
    {"LineLengthInKilometres",
     {{4, {"lunghezza percorso,    12"}}},
     {},
     {L, 4, "warning: ", {"lunghezza percorso is 12 m, far shorter than the records that follow", "write 12000", "[length-unit]"}, 6},
     1},

    // Values that compile into something other than what they say: out of their range, out
    // of order, or flags that the compile clears.
    {"GradientOutsideItsByte",
     {{15, {"pendenza  , 6000   , 160"}}},
     {},
     {L, 15, "warning: ", {"the pendenza record at 6000 m: gradient 160 lies outside -100 to 155 per mille; it is stored as -96"}}},
    {"GradientOutOfOrderStartsLate",
     {{14, {"pendenza  , 2000   , 0", "pendenza  , 1500   , 2"}}},
     {},
     {L, 15, "warning: ", {"the pendenza record at 1500 m comes after the one at 2000 m: the cells are filled in file order, so gradient 2 takes effect only from cell 41 (2050 m), not cell 30"}}},
    {"GradientsInOneCellShiftTheSecond",
     {{14, {"pendenza  , 2000   , 0", "pendenza  , 2020   , 1"}}},
     {},
     {L, 15, "warning: ", {"falls in cell 40, which the records before it have already filled"}}},
    {"GradientInCellZeroReplacesTheOneBefore",
     {{13, {"pendenza  , 0      , 2", "pendenza  , 20     , 1", "pendenza  , 500    , 4"}}},
     {},
     {L, 14, "warning: ", {"replaces before that one fills any cell"}}},
    {"CurveOutOfOrderAddsNothing",
     {{20, {"curvad4,  8000,  300", "curvas3,  2000,  100"}}},
     {},
     {L, 21, "warning: ", {"the curva record at 2000 m comes after the curve at 8000 m: the plan is drawn in file order and has already reached metre 8300, so this arc adds nothing"}}},
    {"CurveOutOfOrderIsDrawnInPart",
     {{20, {"curvad4,  8000,  300", "curvas3,  7000,  1500"}}},
     {},
     {L, 21, "warning: ", {"so only metres 8301 to 8500 are drawn as this arc"}}},
    {"CurveWithinThePreviousArcAddsNothing",
     {{20, {"curvad4,  8000,  300", "curvas3,  8100,  100"}}},
     {},
     {L, 21, "warning: ", {"the curva record at 8100 m lies within the arc before it"}}},
    {"MountainOutOfOrderBecomesKindThree",
     {{24, {"montagna, 9000,9400,1", "montagna, 8000,8400,2"}}},
     {},
     {L, 25, "warning: ", {"the montagna record at 8000 m comes after the stretch at 9000 m: list the stretches in increasing order of position; a stretch that begins no more than 150 m after the end of the one before it (9400 m) counts as continuing it, so its kind 2 becomes 3"}}},
    {"BoardSpeedNotMultipleOfFive",
     {{22, {"indicatori_vmax, 2500, 90, 95, 100, 0, 90, 97, 100, 0"}}},
     {},
     {L, 22, "warning: ", {"the indicatori_vmax record at 2500 m: vbd 97 km/h is not a multiple of 5 from 0 to 495"}}},
    {"BoardSpeedOf500",
     {{22, {"indicatori_vmax, 2500, 500, 95, 100, 0, 90, 95, 100, 0"}}},
     {},
     {L, 22, "warning: ", {"vas 500 km/h is not a multiple of 5 from 0 to 495"}}},
    {"BoardStripesBeyondOneDigit",
     {{22, {"indicatori_vmax, 2500, 90, 95, 100, 12, 90, 95, 100, 0"}}},
     {},
     {L, 22, "warning: ", {"strisces 12 is not a stripe count from 0 to 9"}}},
    {"ThirdCommentInTheLineFileReadAsARecord",
     {{24, {"- uno", "- due", "- la montagna, 6000, 6200, 1", "montagna, 9000,9400,1"}}},
     {},
     {L, 26, "warning: ", {"a third comment line in a row is not passed over but read as a record: it holds \"montagna\", so it is read as a montagna record"}}},
    {"SpeedNotMultipleOfFive",
     {},
     {{10, {"velocita' limite ,  1500    ,  97"}}},
     {T, 10, "warning: ", {"the velocita' limite record at 1500 m: 97 km/h is not a multiple of 5; it is stored as 95 km/h"}}},
    {"SpeedSeriesStartingLateLeavesZero",
     {},
     {{9, {}}},
     {T, 9, "warning: ", {"the velocita' limite record at 1500 m is the first of its series: cells 0 to 29 (up to 1500 m) get 0 km/h; start the series at position 0"}}},
    {"AdherenceSeriesStartingLateLeavesZero",
     {},
     {{8, {"aderenza,  100, 100"}}},
     {T, 8, "warning: ", {"the aderenza record at 100 m is the first of its series: cells 0 to 1 (up to 100 m) get adherence 0"}}},
    {"SpeedOutOfOrderStartsLate",
     {},
     {{10, {"velocita' limite ,  1500    ,  100", "velocita' limite ,  1000    ,  80"}}},
     {T, 11, "warning: ", {"the velocita' limite record at 1000 m comes after the one at 1500 m: the cells are filled in file order, so 80 km/h takes effect only from cell 31 (1550 m), not cell 20"}}},
    {"AdherenceInTheSameCellShiftsIt",
     {},
     {{8, {"aderenza,  0, 100", "aderenza,  500, 90", "aderenza,  520, 80"}}},
     {T, 10, "warning: ", {"the aderenza record at 520 m falls in cell 10, which the records before it have already filled: the cells are filled in file order, so adherence 80 takes effect only from cell 11 (550 m)"}}},
    {"AdherenceOutsideItsByte",
     {},
     {{8, {"aderenza,  0, 100", "aderenza,  1000, 300"}}},
     {T, 9, "warning: ", {"the aderenza record at 1000 m: 300 is outside 0 to 255; only its low 8 bits are kept: it is stored as 44"}}},
    {"SignalKindOutsideItsRange",
     {},
     {{20, {"segnale,   8500, 3, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {T, 20, "warning: ", {"the segnale record at 8500 m: sx 3 is outside 0 to 2, so the code rapp x 10 + sx x 3 + dx, stored as 11, no longer tells them apart"}}},
    {"SignalRappOutsideItsRange",
     {},
     {{20, {"segnale,   8500, 2, 4, 1, 0, 12,    2, 2, 1, 0, 0"}}},
     {T, 20, "warning: ", {"rapp 12 is outside 0 to 9, so the code rapp x 10 + sx x 3 + dx, stored as 128"}}},
    {"SignalValueOutsideOneDigit",
     {},
     {{20, {"segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 10, 0, 0"}}},
     {T, 20, "warning: ", {"d2 10 is outside 0 to 9, so the value s2 x 10 + d2, stored as 20, no longer tells the two apart"}}},
    {"ShortWaitingTimeIsRaisedTo101",
     {},
     {{20, {"segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 50"}}},
     {T, 20, "warning: ", {"the segnale record at 8500 m: waiting time 50 is below 101; it is raised to 101"}}},
    {"WaitingTimeBeyond255KeepsItsLowByte",
     {},
     {{20, {"segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 300"}}},
     {T, 20, "warning: ", {"waiting time 300 is outside 0 to 255; only its low 8 bits are kept: it is stored as 44"}}},
    {"WaitingTimeOnSignalOfOtherKindIsIgnored",
     {},
     {{18, {"segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 180"}}},
     {T, 18, "warning: ", {"waiting time 180 is ignored: only a signal whose sx is 2 keeps one (this one has sx 1)"}}},
    {"TabOnShortStationIsCleared",
     {},
     {{14, {"stazione,  10000,  2, 500,  1, 1, 0,   1,1,0,  4,1,1,  0,  8,27, 0, MONTE"}}},
     {T, 14, "warning: ", {"the stazione record at 10000 m: tab 1 is stored as 0: a station shorter than 600 m keeps no tab flag (this one is 500 m)"}}},
    {"TabOnFirstStationIsCleared",
     {},
     {{12, {"stazione,      0,  8, 600,  1, 1, 0,   4,0,0,  2,1,0,  1,  8,15, 0, LAGO"}}},
     {T, 12, "warning: ", {"the stazione record at 0 m: tab 1 is stored as 0: the first station keeps no tab flag"}}},
    {"MarOnTypeSevenIsCleared",
     {},
     {{14, {"stazione,  10000,  7, 600,  1, 0, 1,   1,1,0,  4,1,1,  0,  8,27, 0, MONTE"}}},
     {T, 14, "warning: ", {"the stazione record at 10000 m: mar 1 has no effect and is stored as 0: a station of type 7 has no centred area for it to lengthen"}}},
    {"MarOnFirstStationIsCleared",
     {},
     {{12, {"stazione,      0,  2, 400,  1, 0, 1,   4,0,0,  2,1,0,  1,  8,15, 0, LAGO"}}},
     {T, 12, "warning: ", {"the stazione record at 0 m: mar 1 lengthens the first station's area by 50 m but is stored as 0"}}},
    {"StationMinutesOf60OrMore",
     {},
     {{14, {"stazione,  10000,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,75, 0, MONTE"}}},
     {T, 14, "warning: ", {"the stazione record at 10000 m: the time 8:75:0 is not a time of day (hours 0 to 23, minutes and seconds 0 to 59); it is stored as 33300 s, that is 09:15:00"}}},
    {"StationsOutOfOrder",
     {},
     {{13, {"stazione,  10000,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  8,27, 0, MONTE"}}, {14, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,30, 0, PORTO"}}},
     {T, 14, "warning: ", {"the stazione record at 4500 m comes after the station at 10000 m: list the stations in increasing order of position"}, 1},
     1},

    // Records that overlap or vanish, told at the record that caused it.
    {"SlowdownInsideAnother",
     {},
     {{16, {"rallentamento,   7000, 60, 1000, 0, 1, 0", "rallentamento,   7500, 60, 200, 0, 1, 0"}}},
     {T, 17, "warning: ", {"the rallentamento record at 7500 m begins inside the slowdown at 7000 m (7000 to 8000 m)", "[slowdown-overlap]"}}},
    {"SlowdownEndWrittenAsItsLength",
     {},
     {{16, {"rallentamento,   7000, 60, 7300, 0, 1, 0"}}},
     {T, 16, "warning: ", {"the length 7300 m is greater than the start", "write the length 300", "[length-like-position]"}}},
    {"CurveEndWrittenAsItsLength",
     {{20, {"curvad4,  8000,  8300"}}},
     {},
     {L, 20, "warning: ", {"the curva record at 8000 m: the length 8300 m is greater than the start", "write the length 300"}}},
    {"StationEndReplacesABoard",
     {{26, {"cartello indicatore,  4750, (x)", "cartello indicatore,  5000,    (  Km. ) (5.000)"}}},
     {},
     {T, 13, "warning: ", {"its end cell 96 held an indicator board", "that object is lost", "[overwritten]"}}},
    {"AuthorsPointLoweredByTheCompile",
     {},
     {{20, {"segnale,   5400, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0", "abbattimento, 5400, 200", "abbattimento, 5350, 150", "segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {T, 21, "warning: ", {"the abbattimento record at 5400 m (cell 108): its value 200 is lowered to 180"}}},
    {"GridPassErrorStandsAtTheSlowdownItFollowed",
     {{26, {"cartello indicatore,  7850, (a)", "cartello indicatore,  7900, (b)", "cartello indicatore,  5000,    (  Km. ) (5.000)"}}},
     {{16, {"rallentamento,   7000, 60, 1000, 0, 1, 0", "rallentamento,   7500, 60, 200, 0, 1, 0"}},
      {20, {"segnale,   7950, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0", "segnale,   8500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0"}}},
     {T, 16, "error 13 at 7750 m: ", {"the rallentamento record at 7000 m (its start in cell 141), followed to the end in cell 155"}, 2},
     1},

    // Keywords that match by surprise.
    {"CurveKeyWithANote",
     {{20, {"curvad4 del ponte sul Rio,  8000,  300"}}},
     {},
     {L, 20, "warning: ", {"holds more than the keyword", "read as a curve to the left, because it holds an \"s\" (in \"sul\")", "[keyword-match]"}}},
    {"KeyNamingTwoRecords",
     {},
     {{10, {"velocita' limite aderenza, 1500, 100, 1500, 100"}}},
     {T, 10, "warning: ", {"names both the velocita' limite record and the aderenza record"}}},
    {"CabSignallingKeyWithBothCodeCounts",
     {{11, {"ripetizione segnali 4 codici 9,    1000,    11000"}}},
     {},
     {L, 11, "warning: ", {"holds both 4 and 9: the 4 counts"}}},

    // Messages that name what cannot be seen.
    {"NoBreakSpaceAfterANumber",
     {{13, {"pendenza  , 500\xA0, 4"}}},
     {},
     {L, 13, "error 25: ", {"it holds a no-break space (the byte A0 in Windows-1252)"}},
     1},
};
// clang-format on

std::string path_of(const author_folder& folder, source file) {
    // Maps the enum to the source's path in this folder, the same path text that the report prints
    // before a line number.
    return folder.path_text(file == source::line ? author_line_source : author_train_source);
}

// The text as an editor saves it: UTF-16 little-endian, two bytes for each (ASCII) byte.
std::string saved_text(const std::string& text, saving as) {
    // Returns the bytes of the chosen saving. Only the UTF-16 cases change the length: a text of n
    // bytes becomes 2n bytes, plus 2 when the mark is written.
    switch (as) {
        case saving::single_bytes:
            return text;
        case saving::utf8_with_mark:
            // Three mark bytes go in front, and the text after them is left unchanged.
            return "\xEF\xBB\xBF" + text;
        case saving::utf16_with_mark:
        case saving::utf16_without_mark: {
            // Only utf16_with_mark starts with the two-byte mark. The
            // TrainFileSavedAsUtf16WithoutMark row still expects "saved as UTF-16" to be told for
            // a file that has no mark.
            std::string wide = as == saving::utf16_with_mark ? "\xFF\xFE" : "";
            // Each byte is followed by a zero byte, so "A\r\n" becomes 'A',0,'\r',0,'\n',0. These
            // are the little-endian code units only for bytes below 0x80.
            for (const char c : text) {
                wide += c;
                wide += '\0';
            }
            return wide;
        }
    }
    // Reached only if as holds a value outside the enumerators; the text is then written
    // unchanged.
    return text;
}

// Writes both sources of a mistake into the folder. Each is the clean scenario after the row's
// edits, joined by crlf_text. Only the file named by m.saved goes through saved_text, so a UTF-16
// train row still gets a plain line file.
void write_mistake(const author_folder& folder, const mistake& m) {
    const std::string line = crlf_text(changed(clean_line_lines(), m.line_changes));
    // The train edits are applied independently of the line edits; a row may carry both, as
    // NoCellAheadOfASignal does.
    const std::string train = crlf_text(changed(clean_train_lines(), m.train_changes));
    folder.write(author_line_source,
                 m.saved.file == source::line ? saved_text(line, m.saved.as) : line);
    folder.write(author_train_source,
                 m.saved.file == source::train ? saved_text(train, m.saved.as) : train);
}

// Splits the report at each newline with getline. A final newline adds no empty line, and an empty
// report gives an empty vector. Both the diagnostic search and the last-line checks of ManyErrors
// rely on this splitting.
std::vector<std::string> report_lines(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The warnings and errors of a report: its lines that begin with a source file's path and go
// on with the severity, with or without a line number.
int diagnostic_count(const std::string& report, const author_folder& folder) {
    // Counts lines rather than diagnostics. A message that runs over several lines therefore
    // counts once, provided that only its first line starts with the folder's path.
    int count = 0;
    for (const std::string& line : report_lines(report)) {
        // Only lines that start with the temporary folder's path can be diagnostics. The closing
        // summary, "scenario-builder compile: ...", is never counted.
        if (!line.starts_with(folder.string())) {
            continue;
        }
        // The first ": " in the line is taken as the end of the location, whether that location is
        // "PATH:LINE" or just "PATH". What follows it is read as the severity.
        const std::size_t colon = line.find(": ");
        const std::string_view after = std::string_view(line).substr(colon + 2);
        // Any severity that begins with "error" counts, so "error: ", "error 25: " and "error 9 at
        // 4525 m: ..." each count once. Lines with any other word after the location add nothing.
        count += after.starts_with("warning: ") || after.starts_with("error") ? 1 : 0;
    }
    return count;
}

// Parameterised by one row of mistakes; the fixture adds nothing of its own.
class Mistakes : public testing::TestWithParam<mistake> {};

// Writes the mistake into a fresh folder and compiles it with route R and train T plus the row's
// options. It then checks the exit status, that some report line tells the mistake, and that
// exactly others + 1 warnings and errors appear.
TEST_P(Mistakes, AreToldAtTheAuthorsLine) {
    const mistake& m = GetParam();
    author_folder folder;
    write_mistake(folder, m);
    // R and T name the scenario, as in the other compiles of these tests. The row's options follow
    // them, so the same args can later take --werror at its end.
    std::vector<std::string> args = {"compile", "--dir", folder.string(), "--route", "R",
                                     "--train", "T"};
    args.insert(args.end(), m.options.begin(), m.options.end());
    // run_program is used rather than folder.compile so that the row's options can be passed
    // along.
    const auto result = testing_support::run_program(args);
    EXPECT_EQ(result.exit_status, m.exit_status) << result.standard_error;

    // For MisspeltGradient this gives "<line source path>:15: warning: ". For
    // TrainFileSavedAsUtf16 the line is whole_file, so it gives "<train source path>: error: ".
    const std::string start =
        path_of(folder, m.expected.file) +
        (m.expected.line == whole_file ? "" : ":" + std::to_string(m.expected.line)) + ": " +
        m.expected.head;
    // found becomes true once any single line both starts with start and holds every phrase. Lines
    // that match the start but miss a phrase are passed over, so the diagnostic may share its line
    // number with others.
    bool found = false;
    for (const std::string& line : report_lines(result.standard_error)) {
        if (!line.starts_with(start)) {
            continue;
        }
        bool all = true;
        for (const std::string& phrase : m.expected.phrases) {
            all = all && line.find(phrase) != std::string::npos;
        }
        found = found || all;
    }
    EXPECT_TRUE(found) << "no line starts with \"" << start << "\" and holds every phrase:\n"
                       << result.standard_error;
    // others counts the diagnostics that the mistake itself leads to. For ThousandsSeparator it is
    // 7, so the report must hold exactly 8 warnings and errors. The clean scenario gives none, so
    // every extra one comes from the edit.
    EXPECT_EQ(diagnostic_count(result.standard_error, folder), m.expected.others + 1)
        << result.standard_error;

    // --werror makes any warning fail the compile that it would have left at 0.
    if (m.exit_status == 0 && m.expected.head == "warning: ") {
        // Only rows that end with 0 and are told as a warning are rerun. args still holds the
        // row's options, and only the exit status of the rerun is checked.
        args.emplace_back("--werror");
        EXPECT_EQ(testing_support::run_program(args).exit_status, 1);
    }
}

// Each row becomes a test named after it in the suite Authors/Mistakes. That prefixed suite name
// keeps these tests apart from the plain TEST(Mistakes, ...) further down.
INSTANTIATE_TEST_SUITE_P(Authors, Mistakes, testing::ValuesIn(mistakes),
                         [](const testing::TestParamInfo<mistake>& info) {
                             return std::string(info.param.name);
                         });

// The clean sources must pass every option set below with status 0 and nothing at all on standard
// error. Each set holds --werror, so a single warning would already turn the status into 1.
TEST(CleanScenario, CompilesWithoutAnyDiagnostic) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    for (const std::initializer_list<std::string> options :
         {std::initializer_list<std::string>{"--werror"},
          {"--werror", "--no-line"},
          {"--werror", "--utf8"}}) {
        // Each pass compiles the same folder once more; the earlier pass's output files are left
        // in place.
        const auto result = folder.compile(options);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.standard_error, "");
    }
}

// PORTO is 4500 m out, 1500 m at 60 km/h and 3000 m at 100: the fastest run takes 198 s, and
// a timetable that allows exactly that is kept, with nothing to spare.
TEST(CleanScenario, KeepsAStationTimedToTheSecondOfTheFastestRun) {
    // The fastest run is 1500 m at 60 km/h, 90 s, plus 3000 m at 100 km/h, 108 s, together 198 s.
    // From LAGO's 08:15:00 that gives 08:18:18, written here as 8,18,18. It is the earliest time
    // that TimeThatNoTrainCanKeep's message suggests.
    author_folder folder;
    folder.write_sources(
        clean_line_lines(),
        changed(
            clean_train_lines(),
            {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,18,18, PORTO"}}}));
    // Under --werror a time-cannot-be-kept warning would end this compile with 1, so status 0
    // shows that the exact time passes the check.
    const auto result = folder.compile({"--werror"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
}

// Looks a row up by name, for the tests that run outside the table. m.name is a const char*, so
// the comparison is made by content through string_view.
const mistake& mistake_named(std::string_view name) {
    for (const mistake& m : mistakes) {
        if (m.name == name) {
            return m;
        }
    }
    // An unknown name throws invalid_argument carrying that name, which gtest reports as a failure
    // of the calling test.
    throw std::invalid_argument(std::string(name));
}

// A compile with many errors ends with one line that counts them and gives the compile's error
// state, the same for `check`, which writes nothing.
TEST(ManyErrors, EndWithOneLineThatCountsThemAndGivesTheErrorState) {
    // The row expects its own error plus 2 others. The summary must count them as 2 errors and 1
    // warning and give code 13 at 7750 m, the code and position of that row's head.
    author_folder folder;
    write_mistake(folder, mistake_named("GridPassErrorStandsAtTheSlowdownItFollowed"));
    // check writes nothing, yet it must end with the same summary; only the command name at its
    // start differs.
    for (const std::string command : {"compile", "check"}) {
        const auto result = testing_support::run_program(
            {command, "--dir", folder.string(), "--route", "R", "--train", "T"});
        EXPECT_EQ(result.exit_status, 1);
        const std::vector<std::string> lines = report_lines(result.standard_error);
        ASSERT_FALSE(lines.empty());
        // The summary must be the very last line; what the lines before it hold is left to the
        // row's own test.
        EXPECT_EQ(lines.back(),
                  "scenario-builder " + command +
                      ": 2 errors and 1 warning; the compile's error state is code 13, position "
                      "7750 m");
    }
}

// SlowdownOfLengthZero has others 0, a single error, so the report must carry no " errors and "
// summary at all.
TEST(ManyErrors, OneErrorEndsWithoutACount) {
    author_folder folder;
    write_mistake(folder, mistake_named("SlowdownOfLengthZero"));
    const auto result = folder.compile();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error.find(" errors and "), std::string::npos)
        << result.standard_error;
}

// The name of a source file given where the route or the train is asked for: the compile
// writes nothing and says which name was meant.
TEST(SourceNames, GivenForTheRouteOrTheTrainAreToldWhatWasMeant) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    // Each case passes all or part of a source file's name, such as R_linea.txt or T-.txt, where a
    // bare route or train name is expected.
    const struct {
        std::string route;
        std::string train;
        std::string told;
    } cases[] = {
        {"R", "T-", "did you mean --train T?"},
        {"R", "T-.txt", "did you mean --train T?"},
        {"R", "R_T-", "did you mean --train T?"},
        {"R_linea.txt", "T", "did you mean --route R?"},
        {"R_linea", "T", "did you mean --route R?"},
    };
    // Every case must stop with status 2, say that nothing was written, and suggest the option
    // value that was meant.
    for (const auto& c : cases) {
        const auto result = testing_support::run_program(
            {"compile", "--dir", folder.string(), "--route", c.route, "--train", c.train});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_NE(result.standard_error.find("nothing was written"), std::string::npos);
        EXPECT_NE(result.standard_error.find(c.told), std::string::npos)
            << c.route << " " << c.train << ": " << result.standard_error;
    }
    // A train that is simply not there is named, without a guess.
    const auto missing = testing_support::run_program(
        {"compile", "--dir", folder.string(), "--route", "R", "--train", "U"});
    // U matches no source, so the report must hold no suggestion. The exit status of this run is
    // not checked here.
    EXPECT_EQ(missing.standard_error.find("did you mean"), std::string::npos);
}

// The compiled bytes and exit status of every mistake, as the reference program gave them:
// "NAME STATUS FILE=DIGEST ...", one line a mistake, a digest for each compiled file written.
std::string expected_file_path() {
    // SCENARIO_TEST_DATA_DIR is a macro that must expand to a string; the test does not define it.
    return std::string(SCENARIO_TEST_DATA_DIR) + "/mistakes_compiled.txt";
}

// Compiles the mistake with the given program in a fresh folder and returns "NAME STATUS
// FILE=DIGEST ...". Files are visited in the order of author_compiled_files and absent ones are
// left out, so two records are equal exactly when the status and every written file's digest
// match.
std::string compiled_record(const std::string& program, const mistake& m) {
    author_folder folder;
    write_mistake(folder, m);
    const auto result = testing_support::run_program_at(
        program, {"compile", "--dir", folder.string(), "--route", "R", "--train", "T"});
    std::string record = std::string(m.name) + " " + std::to_string(result.exit_status);
    for (const char* name : author_compiled_files) {
        if (folder.holds(name)) {
            // 16 hex digits plus the terminating zero. %016llx pads with zeros, so a digest of
            // 0x1f prints as 000000000000001f and every digest has the same width.
            char digest[17];
            std::snprintf(
                digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(testing_support::fnv1a_64(folder.read(name))));
            record += std::string(" ") + name + "=" + digest;
        }
    }
    return record;
}

// With SCENARIO_REFERENCE_PROGRAM set, the expected file is written afresh from that program
// (tests/data/regenerate-mistakes.sh); otherwise the program under test is compared with it.
TEST(Mistakes, CompileToTheBytesOfTheReferenceProgram) {
    // With the variable set, the expected file is rewritten from the program it names and the test
    // is then skipped, so such a run compares nothing.
    if (const char* reference = std::getenv("SCENARIO_REFERENCE_PROGRAM"); reference != nullptr) {
        std::ofstream out(expected_file_path(), std::ios::binary);
        for (const mistake& m : mistakes) {
            // Rows with options get no record, which matches the skip in the comparison below.
            if (m.options.empty()) {
                out << compiled_record(reference, m) << "\n";
            }
        }
        GTEST_SKIP() << "wrote " << expected_file_path() << " from " << reference;
    }
    // Keyed by the text before the first space, which is the row's name. A later line with the
    // same name replaces the earlier one.
    std::map<std::string, std::string> expected;
    std::ifstream in(expected_file_path());
    for (std::string line; std::getline(in, line);) {
        expected[line.substr(0, line.find(' '))] = line;
    }
    for (const mistake& m : mistakes) {
        if (!m.options.empty()) {
            continue;  // --utf8 is new: the reference program has no such option
        }
        // Every row without options must have a record; a missing record stops the test at that
        // row.
        ASSERT_TRUE(expected.count(m.name)) << m.name << " is not in " << expected_file_path();
        std::string reference = expected[m.name];
        // The stored record must read "NAME 0 ..." and is compared as "NAME 1 ...". For example,
        // "TrainFileWithoutRecords 0 X=..." becomes "TrainFileWithoutRecords 1 X=...", with the
        // digests untouched.
        if (m.loses_a_part) {
            // The bytes are the reference's; only the exit status says that a part is lost.
            const std::string success = std::string(m.name) + " 0";
            ASSERT_TRUE(reference.starts_with(success)) << reference;
            reference.replace(0, success.size(), std::string(m.name) + " 1");
        }
        // Compared as whole strings, so a different status, a written file missing or added, or
        // any changed byte fails the test.
        EXPECT_EQ(compiled_record(testing_support::program_under_test(), m), reference);
    }
}

}  // namespace
}  // namespace scenario
