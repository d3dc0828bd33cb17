// A file laid out in the built-in files' columns compiles to what it compiled to before, the
// built-in files are laid out already, a layout laid out again stays as it is, and the layout
// touches nothing but records that stand alone on their lines: the others are told.
#include "editor/source_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_test_support.h"
#include "format/compiled_files.h"
#include "support/byte_compare.h"
#include "support/text_edits.h"

namespace scenario::editor {
namespace {

using testing_support::replace_first;
using testing_support::same_bytes;

// The three compiled files of a compile, one after the other.
std::string layout_compiled_bytes(const pair_compile& compiled) {
    const scenario_record& record = compiled.context.record;
    std::string bytes = encode_item_file(record.voci) + encode_grid_file(record.celle);
    if (record.profilo) {
        bytes += encode_line_file(*record.profilo);
    }
    return bytes;
}

// The text with its blanks disturbed where they mean nothing: those beside a comma taken
// away, and every run of them between two numbers made one ("13              24").
std::string blanks_disturbed(const std::string& text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string disturbed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            disturbed += text[i];
            continue;
        }
        const std::size_t end = std::min(text.find_first_not_of(' ', i), text.size());
        const char before = disturbed.empty() ? '\n' : disturbed.back();
        const char after = end == text.size() ? '\n' : text[end];
        if (digit(before) && digit(after)) {
            disturbed += ' ';
        } else if (before != ',' && after != ',') {
            disturbed.append(text, i, end - i);
        }
        i = end - 1;
    }
    return disturbed;
}

// The pair compiled with one of its two texts replaced.
std::unique_ptr<pair_compile> compiled_with(const pair_compile& compiled, source_file file,
                                            const std::string& text) {
    return compile_texts(
        file == source_file::line ? text : std::string(compiled.text_of(source_file::line)),
        file == source_file::train ? text : std::string(compiled.text_of(source_file::train)));
}

TEST(SourceLayout, BuiltinFilesAreLaidOutAlready) {
    const auto compiled = builtin_pair();
    for (const source_file file : {source_file::line, source_file::train}) {
        const layout_result checked = checked_layout(*compiled, file);
        ASSERT_TRUE(checked.laid.has_value()) << checked.refusal;
        EXPECT_TRUE(checked.laid->edits.empty())
            << "line " << checked.laid->edits.front().line << " becomes \""
            << checked.laid->edits.front().text << "\"";
        EXPECT_EQ(checked.laid->text, compiled->text_of(file));
        EXPECT_EQ(not_laid_out_message(*checked.laid), "");
    }
}

TEST(SourceLayout, BuiltinFilesWithTheirBlanksDisturbedAreLaidOutOnceToTheSameBytes) {
    const auto builtin = builtin_pair();
    const std::string builtin_bytes = layout_compiled_bytes(*builtin);
    auto compiled =
        compile_texts(blanks_disturbed(std::string(builtin->text_of(source_file::line))),
                      blanks_disturbed(std::string(builtin->text_of(source_file::train))));
    for (const source_file file : {source_file::line, source_file::train}) {
        const layout_result checked = checked_layout(*compiled, file);
        ASSERT_TRUE(checked.laid.has_value()) << checked.refusal;
        EXPECT_FALSE(checked.laid->edits.empty());
        compiled = compiled_with(*compiled, file, checked.laid->text);
        const laid_out_file again = lay_out(*compiled, file);
        EXPECT_TRUE(again.edits.empty()) << "line " << again.edits.front().line << " becomes \""
                                         << again.edits.front().text << "\"";
        EXPECT_EQ(again.text, checked.laid->text);
    }
    EXPECT_TRUE(same_bytes(layout_compiled_bytes(*compiled), builtin_bytes));
}

struct misaligned_record {
    source_file file;
    const char* builtin;     // a line of the built-in file, replaced by
    const char* misaligned;  // this one
    const char* laid_out;    // which is laid out so
};

TEST(SourceLayout, EachKindTakesTheBuiltinColumns) {
    const misaligned_record cases[] = {
        {source_file::line, "lunghezza percorso,    82000", "lunghezza percorso,82000",
         "lunghezza percorso,    82000"},
        {source_file::line, "pendenza  , 14000   , 1", "pendenza ,14000,  10",
         "pendenza  , 14000   , 10"},
        {source_file::line, "curvas2,   700,  100", "curvas2,700 ,2500", "curvas2,   700,  2500"},
        {source_file::line, "curvas4,  14000, 600", "curvas4 , 14000,60", "curvas4,  14000, 60"},
        {source_file::line, "indicatori_vmax, 800, 105, 115, 120, 0, 0, 0, 0, 0",
         "indicatori_vmax,800,105 ,115,  120,0,0,0,0,0",
         "indicatori_vmax, 800, 105, 115, 120, 0, 0, 0, 0, 0"},
        // The speeds right-aligned, as one built-in board has them, stay so.
        {source_file::line, "indicatori_vmax, 1900, 90, 95, 100, 0, 0, 0, 0, 0",
         "indicatori_vmax, 1900,  90,  95, 100, 0,   0,   0,   0, 0",
         "indicatori_vmax, 1900,  90,  95, 100, 0,   0,   0,   0, 0"},
        {source_file::line, "montagna, 29100,29200,2", "montagna,29100, 29200 ,2",
         "montagna, 29100,29200,2"},
        {source_file::line, "cartello indicatore,  18550,    (  Km. ) (18.600)",
         "cartello indicatore,18550,(  Km. ) (18.600)",
         "cartello indicatore,  18550,    (  Km. ) (18.600)"},
        {source_file::train, "numero vetture,    6", "numero vetture ,6", "numero vetture,    6"},
        {source_file::train, "orologio,    13              24            40 ", "orologio,13 24 40",
         "orologio,    13              24            40"},
        {source_file::train, "aderenza,  0, 100", "aderenza,0,100", "aderenza,  0, 100"},
        {source_file::train, "velocita' limite , 15000    ,  115", "velocita' limite,15000,95",
         "velocita' limite , 15000    ,   95"},
        {source_file::train,
         "stazione,  11950, 28, 400,  0, 0, 0,   0,0,0,  0,0,0,  0,  0, 0, 0, S.DONNINO",
         "stazione,11950,28,400,0,0,0,0,0,0,0,0,0,0,0,0,0,S.DONNINO",
         "stazione,  11950, 28, 400,  0, 0, 0,   0,0,0,  0,0,0,  0,  0, 0, 0, S.DONNINO"},
        {source_file::train, "rallentamento,   36500, 80, 300, 0, 1, 80",
         "rallentamento, 36500,80,300,0,1,80", "rallentamento,   36500, 80, 300, 0, 1, 80"},
        {source_file::train, "segnale,  11750, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0",
         "segnale,11750,2,4,0,0,0,2,1,0,0,0", "segnale,  11750, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0"},
    };
    const auto builtin = builtin_pair();
    for (const misaligned_record& row : cases) {
        const std::string text =
            replace_first(std::string(builtin->text_of(row.file)), row.builtin, row.misaligned);
        const auto compiled = compiled_with(*builtin, row.file, text);
        const laid_out_file laid = lay_out(*compiled, row.file);
        EXPECT_EQ(laid.text, replace_first(text, row.misaligned, row.laid_out)) << row.misaligned;
        EXPECT_LE(laid.edits.size(), 1u) << row.misaligned;
        EXPECT_TRUE(laid.not_laid_out.empty()) << row.misaligned;
    }
}

TEST(SourceLayout, RecordsTakeTheBuiltinColumnsAndOtherLinesStayByteForByte) {
    const std::string line_text =
        "[generale]\r\nlunghezza percorso,5000\r\n[linea]\r\npendenza,300,4\r\n"
        "curvas3,1000,400\r\n[fine]\r\n";
    const std::string train_text =
        "titolo\n[generale]\n"
        "segnale,1000,1,4,1,0,0,0,0,0,0,0\n"
        "  - a comment, with a comma\r"
        "segnale, 2000,1,4,1,0,0,0,0,0,0,0  , - and a comment after it\n"
        "stazione,3000,2,400,0,0,0,0,0,0,0,0,0,0,8,0,0,  LAGO  \n"
        "velocita' limite,0,60\n"
        "[fine]\n";
    const auto compiled = compile_texts(line_text, train_text);
    const layout_result line = checked_layout(*compiled, source_file::line);
    ASSERT_TRUE(line.laid.has_value()) << line.refusal;
    EXPECT_EQ(line.laid->text,
              "[generale]\r\nlunghezza percorso,    5000\r\n[linea]\r\npendenza  , 300    , 4\r\n"
              "curvas3,  1000,  400\r\n[fine]\r\n");
    const layout_result train = checked_layout(*compiled, source_file::train);
    ASSERT_TRUE(train.laid.has_value()) << train.refusal;
    ASSERT_EQ(train.laid->edits.size(), 3u);
    EXPECT_EQ(train.laid->edits[0].line, 3);
    EXPECT_EQ(train.laid->edits[0].old_length, 32);
    EXPECT_EQ(train.laid->text,
              "titolo\n[generale]\n"
              "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0\n"
              "  - a comment, with a comma\r"
              "segnale, 2000,1,4,1,0,0,0,0,0,0,0  , - and a comment after it\n"
              "stazione,   3000,  2, 400,  0, 0, 0,   0,0,0,  0,0,0,  0,  8, 0, 0, LAGO\n"
              "velocita' limite ,     0    ,   60\n"
              "[fine]\n");
    ASSERT_EQ(train.laid->not_laid_out.size(), 1u);
    EXPECT_EQ(train.laid->not_laid_out[0].line, 5);
}

struct record_left_as_is {
    const char* records;  // in the line file's record part, from its line 4
    int line;
    const char* told;
};

TEST(SourceLayout, ARecordThatDoesNotStandAloneOnOneLineIsToldWithItsLine) {
    const record_left_as_is cases[] = {
        {"pendenza, 300\r\n4\r\n", 4,
         "the pendenza record at 300 m runs onto line 5: laid out only when it stands on one "
         "line"},
        {"pendenza, 300, 4, pendenza, 500, 0\r\n", 4,
         "the pendenza record at 300 m shares its line with another record: laid out only "
         "when it stands alone on its line"},
        {"pendenza, 300, 4, - steep\r\n", 4,
         "the pendenza record at 300 m has a comment on its line: laid out only when it "
         "stands alone on its line"},
        {"pendenza, 300, 4, 7\r\n", 4,
         "the pendenza record at 300 m has more fields on its line than its 2 values: laid out "
         "only when it stands alone on its line"},
    };
    for (const record_left_as_is& row : cases) {
        const std::string line_text = std::string("[generale]\r\nlunghezza percorso,    5000\r\n") +
                                      "[pendenze]\r\n" + row.records + "[fine]\r\n";
        const auto compiled = compile_texts(line_text, "titolo\n[generale]\n[fine]\n");
        const laid_out_file laid = lay_out(*compiled, source_file::line);
        EXPECT_EQ(laid.text, line_text);
        ASSERT_FALSE(laid.not_laid_out.empty()) << row.records;
        EXPECT_EQ(laid.not_laid_out[0].line, row.line);
        EXPECT_EQ(laid.not_laid_out[0].reason, row.told);
    }
}

TEST(SourceLayout, TheMessageNamesTheFirstFiveRecordsLeftAndCountsTheRest) {
    std::string line_text = "[generale]\r\nlunghezza percorso,    5000\r\n[pendenze]\r\n";
    for (int position = 100; position <= 700; position += 100) {
        line_text += "pendenza, " + std::to_string(position) + "\r\n1\r\n";
    }
    const auto compiled = compile_texts(line_text + "[fine]\r\n", "titolo\n[generale]\n[fine]\n");
    const laid_out_file laid = lay_out(*compiled, source_file::line);
    ASSERT_EQ(laid.not_laid_out.size(), 7u);
    const std::string message = not_laid_out_message(laid);
    EXPECT_EQ(message.substr(0, message.find(" Line 6:")),
              "7 records are left as they stand. Line 4: the pendenza record at 100 m runs onto "
              "line 5: laid out only when it stands on one line.");
    EXPECT_EQ(testing_support::count_of(message, " Line "), 5u);
    EXPECT_EQ(message.substr(message.size() - 12), " And 2 more.");
}

}  // namespace
}  // namespace scenario::editor
