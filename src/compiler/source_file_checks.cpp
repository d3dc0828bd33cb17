/*
 * Checks a source file's text and the outcome of its header search, and warns the author about
 * what would otherwise pass silently; nothing here changes what is compiled. tell_encoding
 * classifies the bytes, warns about a leading mark or a two-byte train file, and scans single-byte
 * text for invisible characters. While the preamble is read, header_guess::consider keeps the
 * field closest to "[generale]". missing_header_detail turns that guess into the message for a
 * file without the header, and tell_train_file_yields_nothing uses it when the train file gave
 * nothing.
 */
#include "compiler/source_file_checks.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "compiler/source_cursor.h"
#include "compiler/unread_fields.h"

namespace scenario {
namespace {

constexpr std::string_view general_header = "[generale]";
// A field further from the header than this, or longer, is no misspelt header.
constexpr int most_edits_from_header = 4;
constexpr std::size_t longest_header_guess = 40;

// Any file other than the line file is named as the train file.
std::string_view file_noun(source_file file) {
    return file == source_file::line ? "the line file" : "the train file";
}

std::string saved_as(text_encoding encoding) {
    return " is saved as " + std::string(encoding_name(encoding));
}

// What the train lacks when nothing of its file is read.
constexpr std::string_view train_lost =
    "the train has no station, signal, slowdown or speed limit, and its general values are 0";

// The characters that editors show as nothing or as a blank, in UTF-8, which a paste from a
// web page or another file brings along: a field that holds one is not the field it looks.
struct invisible_character {
    std::string_view bytes;
    std::string_view name;
};

// A no-break space is named by the error of the number that holds it (source_cursor.cpp).
constexpr std::array<invisible_character, 6> invisible_characters = {{
    {"\xEF\xBB\xBF", "a byte-order mark (bytes EF BB BF)"},
    {"\xE2\x80\x8B", "a zero-width space (bytes E2 80 8B)"},
    {"\xE2\x80\x8C", "a zero-width non-joiner (bytes E2 80 8C)"},
    {"\xE2\x80\x8D", "a zero-width joiner (bytes E2 80 8D)"},
    {"\xE2\x81\xA0", "a word joiner (bytes E2 81 A0)"},
    {"\xC2\xAD", "a soft hyphen (bytes C2 AD)"},
}};

// Each line that holds an invisible character is told once, at the first one; a file's own
// byte-order mark, at its very start, is told with its encoding.
void tell_invisible_characters(compile_context& context, const std::string& path,
                               std::string_view content, std::size_t from) {
    // Lines count from 1, so told_line at 0 means no line has been told yet.
    int line = 1;
    int told_line = 0;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
                ++i;
            }
            ++line;
            line_start = i + 1;
            continue;
        }
        // Every entry in the table begins with EF, E2 or C2, so other bytes are skipped before the
        // table is searched. Bytes before `from` still count towards lines.
        if (i < from || line == told_line || (c != '\xEF' && c != '\xE2' && c != '\xC2')) {
            continue;
        }
        for (const invisible_character& invisible : invisible_characters) {
            // starts_with on the remaining text also copes with a sequence cut short by the end of
            // the content.
            if (content.substr(i).starts_with(invisible.bytes)) {
                // The column counts bytes from the start of the line, from 1, so text with
                // multi-byte characters earlier on the line shows a larger column than an editor
                // would.
                const int column = static_cast<int>(i - line_start) + 1;
                context.errors.warn(
                    warning_code::invisible_character, {path, line, column},
                    "line " + std::to_string(line) + " holds " + std::string(invisible.name) +
                        " at column " + std::to_string(column) +
                        ", which editors do not show: it is read as part of its field, and a "
                        "keyword or a number that holds it is not what it looks; it most likely "
                        "came with pasted text: delete it");
                // Later characters on the same line are skipped by the told_line test, and the
                // break stops the search of the other entries.
                told_line = line;
                break;
            }
        }
    }
}

}  // namespace

text_encoding tell_encoding(compile_context& context, const std::string& path,
                            std::string_view content, source_file file) {
    const text_encoding encoding = encoding_of(content);
    if (encoding == text_encoding::utf8_with_mark) {
        context.errors.warn(warning_code::byte_order_mark, {path, 1, 1},
                            std::string(file_noun(file)) + saved_as(encoding) +
                                ": its first three bytes (EF BB BF) are read as text before "
                                "the first line; save it as Windows-1252 or ASCII, or as "
                                "UTF-8 without the mark");
    } else if (is_utf16(encoding) && file == source_file::train) {
        // A two-byte line file gets no warning here; only the train file is told at this point.
        context.errors.warn(warning_code::utf16_source, {path, 0, 0},
                            std::string(file_noun(file)) + saved_as(encoding) +
                                ", two bytes a character, in which no keyword can be found: "
                                "nothing in it is read, so " +
                                std::string(train_lost) + "; save it as Windows-1252 or ASCII");
    }
    // The invisible-character scan looks for UTF-8 byte sequences, so two-byte text is not
    // scanned. When the file starts with its own mark, the scan skips those 3 bytes because the
    // warning above already told it.
    if (!is_utf16(encoding)) {
        const std::size_t own_mark = encoding == text_encoding::utf8_with_mark ? 3 : 0;
        tell_invisible_characters(context, path, content, own_mark);
    }
    return encoding;
}

void header_guess::consider(std::string_view field, field_location where) {
    // Fields longer than 40 bytes are never taken as a guess.
    if (field.size() > longest_header_guess) {
        return;
    }
    const bool bracket =
        field.find('[') != std::string_view::npos || field.find(']') != std::string_view::npos;
    // A field with no bracket is considered only when it holds "gener" in any letter case.
    if (!bracket && !contains_ignoring_case(field, "gener")) {
        return;
    }
    const int edits = edits_to_contain(field, general_header);
    // A later field replaces the kept guess only with strictly fewer edits, so of two equally
    // close fields the first in the file stays.
    if (edits <= most_edits_from_header && (!found() || edits < edits_)) {
        field_ = std::string(field);
        where_ = where;
        edits_ = edits;
    }
}

std::string missing_header_detail(source_file file, text_encoding encoding,
                                  const header_guess& guess) {
    const std::string noun(file_noun(file));
    // For two-byte text the guess is never used, since the header cannot be found at all.
    if (is_utf16(encoding)) {
        return noun + saved_as(encoding) +
               ", two bytes a character, so its \"[generale]\" header cannot be found and "
               "nothing in it can be read; save it as Windows-1252 or ASCII";
    }
    std::string detail = noun + " has no \"[generale]\" header: nothing in it can be read";
    if (file == source_file::train) {
        detail += ", so " + std::string(train_lost);
    }
    if (guess.found()) {
        detail += "; did you mean " + quoted_field(guess.field()) + " at line " +
                  std::to_string(guess.line()) + "? (write \"[generale]\")";
    } else {
        detail += "; write the line \"[generale]\" before the " +
                  std::string(file == source_file::line ? "settings" : "records");
    }
    return detail;
}

void tell_train_file_yields_nothing(compile_context& context, const std::string& path,
                                    text_encoding encoding, bool header_found,
                                    const header_guess& guess, int records_read) {
    if (is_utf16(encoding)) {
        // A two-byte train file was already warned by tell_encoding, so nothing more is added
        // here.
        return;  // told with the encoding
    }
    if (!header_found) {
        // At the line most like a misspelt header, where the author mends it.
        context.errors.warn(warning_code::no_general_header,
                            guess.found()
                                ? source_point{path, guess.where().line, guess.where().column}
                                : source_point{path, 0, 0},
                            missing_header_detail(source_file::train, encoding, guess));
        return;
    }
    // The header was found but no record after it named a kind.
    if (records_read == 0) {
        context.errors.warn(warning_code::no_train_records, {path, 0, 0},
                            "the train file holds no record after its \"[generale]\" header: " +
                                std::string(train_lost));
    }
}

}  // namespace scenario
