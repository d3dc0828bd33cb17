// `documents` on an author's folder: it compiles the sources as `check` does, writes the three
// documents made from them, keeps the author's own route notes, and never overwrites an edited
// document without --force.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/author_folder.h"
#include "support/mistake_scenario.h"

namespace scenario {
namespace {

using testing_support::author_folder;
using testing_support::changed;
using testing_support::clean_line_lines;
using testing_support::clean_train_lines;
using testing_support::program_result;
using testing_support::run_program;

const std::string sheet = "R_T_scheda_treno.txt";
const std::string order = "R_T_rallentamenti.txt";
const std::string notes = "R_T_note.txt";

// Builds the command line `documents --dir <folder> --route R --train T` and appends `more` after
// these fixed arguments, so each test adds only the options it checks. It returns the run's exit
// status and standard error as run_program gives them.
program_result make_documents(const author_folder& folder, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"documents", "--dir", folder.string(), "--route", "R",
                                     "--train",   "T"};
    args.insert(args.end(), more.begin(), more.end());
    return run_program(args);
}

// Splits on CR LF only, so a bare LF stays inside a line. Each line must end with CR LF: "a\r\nb"
// gives {"a"}, leaves start at 3 against a size of 4, and records a failure while still returning
// the lines found. An empty string gives no lines and no failure.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos;
         end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    // Checked with EXPECT rather than ASSERT, so the caller still gets the complete lines to
    // compare.
    EXPECT_EQ(start, bytes.size()) << "the last line ends without CR LF";
    return lines;
}

TEST(DocumentsCommand, WritesTheThreeDocumentsOfTheAuthorsScenario) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    // Class, mass and rank appear in the sheet's header rows: rank A in row 4, class DIRETTO and
    // mass 200T in row 9.
    const program_result result =
        make_documents(folder, {"--class", "DIRETTO", "--mass", "200", "--rank", "A"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");

    // Rows are indexed after lines_of has removed each CR LF, so the expected strings carry no
    // line ending.
    const std::vector<std::string> train_sheet = lines_of(folder.read(sheet));
    ASSERT_GT(train_sheet.size(), 16u);
    EXPECT_EQ(
        train_sheet[4],
        " |    TRENO n. T     |                da: LAGO                      |    V100 A    |");
    EXPECT_EQ(
        train_sheet[5],
        " |___________________|                 a: MONTE                     |     110%     |");
    EXPECT_EQ(train_sheet[9], " |      DIRETTO      |              |      200T         |");
    EXPECT_EQ(
        train_sheet[16],
        " |  60 |     |    0     |     | LAGO                       |          08.15 |     |");
    EXPECT_EQ(
        train_sheet[18],
        " | 100 |     |    4.500 |     | PORTO                      |          08.20 | 1.7 |");
    EXPECT_EQ(
        train_sheet[19],
        " | 100 |     |   10.000 |     | MONTE                      | 08.27          | 3.6 |");

    const std::vector<std::string> slowdowns = lines_of(folder.read(order));
    EXPECT_EQ(slowdowns[4], "  Linea  R");
    EXPECT_EQ(slowdowns[12],
              " | 1 |       PORTO - MONTE        |     7      |    60    |   200   |   ---      |");
    // The notes are searched as raw bytes, so this text includes its own CR LF.
    EXPECT_NE(folder.read(notes).find(" - La linea e` lunga 12 km e ha 3 stazioni:\r\n"),
              std::string::npos);
}

TEST(DocumentsCommand, GivesTheCompilesDiagnosticsAndExitStatus) {
    author_folder folder;
    folder.write_sources(
        clean_line_lines(),
        changed(
            clean_train_lines(),
            {{13, {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,17, 0, PORTO"}}}));
    program_result result = make_documents(folder);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.standard_error.find("R_T-.txt:13: warning: "), std::string::npos);
    EXPECT_NE(result.standard_error.find("[time-cannot-be-kept]"), std::string::npos);
    EXPECT_NE(lines_of(folder.read(sheet))[18].find("| -1.3|"), std::string::npos);

    // A line source without its general part makes the compile fail with status 2. Even with
    // --force the sheet keeps its earlier bytes, so a failed compile writes no document.
    folder.write("R_linea.txt", "no general part here\r\n");
    const std::string before = folder.read(sheet);
    result = make_documents(folder, {"--force"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(folder.read(sheet), before);
}

TEST(DocumentsCommand, RefusesToOverwriteAnEditedDocumentAndWritesNothing) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    ASSERT_EQ(make_documents(folder).exit_status, 0);
    // The same documents are written again without a word.
    ASSERT_EQ(make_documents(folder).exit_status, 0);

    // One document is edited and another removed. The refusal must leave both as they are, which
    // shows the refusal comes before any write.
    const std::string edited = folder.read(sheet) + "  Note mie\r\n";
    folder.write(sheet, edited);
    std::filesystem::remove(folder.file(order));
    const program_result refused = make_documents(folder);
    EXPECT_EQ(refused.exit_status, 2);
    // The message names the edited document by its full path and points to --force.
    EXPECT_NE(refused.standard_error.find(folder.path_text(sheet)), std::string::npos);
    EXPECT_NE(refused.standard_error.find("--force"), std::string::npos);
    EXPECT_EQ(folder.read(sheet), edited);
    EXPECT_FALSE(folder.holds(order));

    // With --force the edited sheet is replaced and the removed order is written again.
    EXPECT_EQ(make_documents(folder, {"--force"}).exit_status, 0);
    EXPECT_NE(folder.read(sheet), edited);
    EXPECT_TRUE(folder.holds(order));
}

TEST(DocumentsCommand, KeepsTheAuthorsRouteNotesUnlessForced) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    folder.write(notes, "Le mie note\r\n");
    // Existing notes are kept and a warning says so, while the sheet is still written. Only
    // --force replaces the notes with generated ones.
    const program_result kept = make_documents(folder);
    EXPECT_EQ(kept.exit_status, 0);
    EXPECT_NE(kept.standard_error.find("route notes are written only when there are none"),
              std::string::npos);
    EXPECT_EQ(folder.read(notes), "Le mie note\r\n");
    EXPECT_TRUE(folder.holds(sheet));

    EXPECT_EQ(make_documents(folder, {"--force"}).exit_status, 0);
    EXPECT_TRUE(
        folder.read(notes).starts_with("                Treno T sul percorso LAGO  MONTE\r\n"));
}

TEST(DocumentsCommand, RefusesHeaderValuesThatDoNotFit) {
    author_folder folder;
    folder.write_sources(clean_line_lines(), clean_train_lines());
    struct refusal {
        std::vector<std::string> options;
        std::string message;  // a part of what standard error says
    };
    // Every case must fail with status 64 and a short message containing its fragment, and must
    // write no sheet. Some cases check only that the option is named.
    for (const refusal& r : std::vector<refusal>{
             {{"--rank", "AB"}, "--rank AB: give one letter, such as B"},
             {{"--rank", "1"}, "--rank 1: give one letter, such as B"},
             {{"--class", "\xE2\x82\xAC\xE2\x80\xA0\xF0\x9F\x9A\x82"}, "has no place for"},
             {{"--class", "INTERREGIONALE VELOCE"},
              "--class INTERREGIONALE VELOCE: the sheet's box holds 19 characters, and the text "
              "has 21"},
             {{"--class", "RE\nGIO"}, "--class RE\\x0aGIO: the text has a control character"},
             {{"--mass", "-3"}, "--mass: give a whole number from 1 to 999999, not -3"},
             {{"--mass", "0"}, "--mass: give a whole number from 1 to 999999, not 0"},
             {{"--mass", "1e9"}, "--mass"},
             {{"--mass", "2.5"}, "--mass"},
             {{"--mass", "tre"}, "--mass"}}) {
        const program_result result = make_documents(folder, r.options);
        // Each case gives exactly one option and its value, so options[1] always exists and
        // `given` labels the failure.
        const std::string given = r.options[0] + " " + r.options[1];
        EXPECT_EQ(result.exit_status, 64) << given;
        EXPECT_NE(result.standard_error.find(r.message), std::string::npos)
            << given << ": " << result.standard_error;
        // The 200-byte bound keeps each message short even when it echoes the refused value, such
        // as the 21-character class.
        EXPECT_LT(result.standard_error.size(), 200u) << given << ": " << result.standard_error;
        EXPECT_FALSE(folder.holds(sheet)) << given;
    }
}

// A station's name longer than a column keeps the document's columns and shows its start; the
// command says so for each text cut, naming the document.
TEST(DocumentsCommand, TellsEachTextThatAColumnCuts) {
    // The name has 44 characters. The sheet's column keeps 27 of them ("...SOTTO C"), while the
    // order's and the notes' columns keep 28 ("...SOTTO CO").
    const std::string name = "PORTO DI SOPRA E DI SOTTO CON LA DIRAMAZIONE";
    author_folder folder;
    folder.write_sources(
        clean_line_lines(),
        changed(
            clean_train_lines(),
            {{13,
              {"stazione,   4500,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 60,  8,20, 0, " + name}}}));
    const program_result result = make_documents(folder);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    // Each warning names the document as the folder's path, a slash and the file name. The
    // expected text is the whole of standard error, so exactly these three warnings must appear,
    // in the order sheet, slowdown order, notes.
    const std::string prefix = "scenario-builder documents: warning: " + folder.string() + "/";
    EXPECT_EQ(result.standard_error,
              prefix + sheet + " cuts \"" + name +
                  "\" to \"PORTO DI SOPRA E DI SOTTO C\", the 27 characters that its column "
                  "holds\n" +
                  prefix + order + " cuts \"" + name +
                  " - MONTE\" to \"PORTO DI SOPRA E DI SOTTO CO\", the 28 characters that its "
                  "column holds\n" +
                  prefix + notes + " cuts \"" + name +
                  "\" to \"PORTO DI SOPRA E DI SOTTO CO\", the 28 characters that its column "
                  "holds\n");
    // The cut name fills its column right up to the bar, with no space before it.
    EXPECT_NE(lines_of(folder.read(sheet))[18].find("| PORTO DI SOPRA E DI SOTTO C|"),
              std::string::npos);
}

}  // namespace
}  // namespace scenario
