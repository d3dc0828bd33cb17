/*
 * Turns an error_state's errors and warnings into diagnostic values, each with the source range of
 * the field at its point. list_diagnostics puts them in a fixed order: the kept warnings, the text
 * errors, the errors, then the scan's errors and warnings beyond the compiled part merged by their
 * found counter, and last the error that stopped the compile. Once the whole list is built,
 * relate_errors_to_flagged_records adds notes that tie an error to the warnings on its line or on
 * its notes' lines. field_range reads the field from the loaded source text and falls back to the
 * bare point when that line cannot be read.
 */
#include "compiler/diagnostic_list.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "compiler/error_codes.h"

namespace scenario {
namespace {

// The mark of what a scan found past the compile's stop: it changed nothing compiled.
constexpr std::string_view beyond_mark = "beyond the compiled part: ";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only a space or a tab ends a number's field; any other byte but a comma is taken into it.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Each note's range is found in the same sources as the diagnostic it belongs to, so it marks a
// whole field rather than a point.
std::vector<diagnostic_note> notes_of(const std::vector<related_place>& related,
                                      const source_texts& sources) {
    std::vector<diagnostic_note> notes;
    notes.reserve(related.size());
    for (const related_place& place : related) {
        notes.push_back({place.where.file, field_range(sources, place.where), place.message});
    }
    return notes;
}

// An error at a record that a warning has flagged, or that names such a record in a note, most
// likely follows from what the warning tells (a negative length, a value too many): a note at
// the warning says so, so that the author mends the cause rather than the consequence.
void relate_errors_to_flagged_records(std::vector<diagnostic>& list) {
    // Keyed by file and line, not column, so any warning on a record's line flags that record. The
    // pointers stay valid because the second loop appends only to each error's notes, never to the
    // list itself.
    std::map<std::pair<std::string, int>, std::vector<const diagnostic*>> flagged;
    for (const diagnostic& told : list) {
        if (told.level == severity::warning && told.range.line > 0) {
            flagged[{told.file, told.range.line}].push_back(&told);
        }
    }
    if (flagged.empty()) {
        return;
    }
    for (diagnostic& told : list) {
        if (told.level != severity::error) {
            continue;
        }
        // The error's own line comes first and then each note's line. The places are copied before
        // any note is appended, so the notes added below never join this search.
        std::vector<std::pair<std::string, int>> places = {{told.file, told.range.line}};
        for (const diagnostic_note& note : told.related) {
            places.emplace_back(note.file, note.range.line);
        }
        for (const auto& place : places) {
            const auto found = flagged.find(place);
            if (found == flagged.end()) {
                continue;
            }
            for (const diagnostic* cause : found->second) {
                told.related.push_back(
                    {cause->file, cause->range,
                     "this may follow from what the warning here tells [" + cause->code + "]"});
            }
            // Only the first flagged place gives notes: when the error's own line and a note's
            // line are both flagged, only the warnings on its own line are named.
            break;
        }
    }
}

}  // namespace

source_range field_range_in_line(std::string_view line, int line_number, int column) {
    // A line of 0 or less gives the all-zero range, which stands for the whole file.
    if (line_number <= 0) {
        return {};
    }
    // A column below 1 is taken as column 1; start counts from 0.
    const std::size_t start = static_cast<std::size_t>(std::max(column, 1) - 1);
    // For the line "12,ab" and column 9, start is 8, past the 5 bytes, so the range is the empty
    // {n, 9, n, 9}.
    if (start >= line.size()) {
        const int at = static_cast<int>(start) + 1;
        return {line_number, at, line_number, at};
    }
    std::size_t end = start;
    // A field is a number when it starts with a digit, or with '-' followed by a digit.
    const bool number = is_digit(line[start]) || (line[start] == '-' && start + 1 < line.size() &&
                                                  is_digit(line[start + 1]));
    if (number) {
        ++end;
        // For "-12x3, 4" at column 1 the scan stops at the comma, at index 5, so the range covers
        // columns 1 to 6, which is "-12x3".
        while (end < line.size() && !is_blank(line[end]) && line[end] != ',') {
            ++end;
        }
    } else {
        // For "ab  ,x" at column 1 the comma is at index 4 and the trailing blanks are trimmed
        // back to 2, giving columns 1 to 3. A field of blanks alone still keeps one byte.
        end = std::min(line.find(',', start), line.size());
        while (end > start + 1 && is_blank(line[end - 1])) {
            --end;
        }
        end = std::max(end, start + 1);
    }
    return {line_number, static_cast<int>(start) + 1, line_number, static_cast<int>(end) + 1};
}

source_range field_range(const source_texts& sources, const source_point& where) {
    // No file or no line gives the whole-file range.
    if (where.file.empty() || where.line <= 0) {
        return {};
    }
    const source_text* text = sources.find(where.file);
    const std::optional<std::string_view> line =
        text != nullptr ? text->line(where.line) : std::nullopt;
    if (!line) {
        // A line the compile never read: the point alone.
        return {where.line, where.column, where.line, where.column};
    }
    return field_range_in_line(*line, where.line, where.column);
}

diagnostic diagnostic_of(const recorded_error& error, const source_texts& sources) {
    diagnostic told;
    told.level = severity::error;
    told.codice = error.codice;
    // Text errors are recorded with codice 0, so they carry text_error_code rather than a number.
    told.code = error.codice != 0 ? std::to_string(error.codice) : std::string(text_error_code);
    told.posizione = error.posizione;
    told.file = error.where.file;
    told.range = field_range(sources, error.where);
    told.beyond_compiled_part = error.beyond_compiled_part;
    told.message = error.beyond_compiled_part ? std::string(beyond_mark) : std::string();
    // An empty detail falls back to the code's standard meaning.
    told.message +=
        error.detail.empty() ? std::string(error_code_meaning(error.codice)) : error.detail;
    told.related = notes_of(error.related, sources);
    return told;
}

diagnostic diagnostic_of(const recorded_warning& warning, const source_texts& sources) {
    diagnostic told;
    // A warning of a kind that loses a part of the scenario is told as an error.
    told.level = warning.loses_a_part ? severity::error : severity::warning;
    told.code = warning.code;
    told.file = warning.where.file;
    told.range = field_range(sources, warning.where);
    told.beyond_compiled_part = warning.beyond_compiled_part;
    told.message = warning.beyond_compiled_part ? std::string(beyond_mark) : std::string();
    told.message += warning.message;
    told.related = notes_of(warning.related, sources);
    if (warning.fix) {
        const text_fix& fix = *warning.fix;
        // A fix always spans a single line, from its column up to end_column.
        told.fix =
            diagnostic_fix{{fix.where.line, fix.where.column, fix.where.line, fix.end_column},
                           fix.replacement,
                           fix.title};
    }
    return told;
}

std::vector<diagnostic> list_diagnostics(const error_state& errors, const source_texts& sources,
                                         const recorded_error* stop) {
    std::vector<diagnostic> list;
    list.reserve(errors.warnings().size() + errors.text_errors().size() + errors.errors().size() +
                 errors.errors_beyond().size() + errors.warnings_beyond().size());
    for (const recorded_warning& warning : errors.warnings()) {
        list.push_back(diagnostic_of(warning, sources));
    }
    for (const recorded_error& error : errors.text_errors()) {
        list.push_back(diagnostic_of(error, sources));
    }
    for (const recorded_error& error : errors.errors()) {
        list.push_back(diagnostic_of(error, sources));
    }
    // What lies beyond the compiled part, in the order in which the scan found it: the line
    // file first, each file from its start.
    const std::vector<recorded_warning>& warnings = errors.warnings_beyond();
    // Merge by the found counter: before each error beyond the compiled part, every remaining
    // warning beyond it that was found earlier goes into the list.
    std::size_t w = 0;
    for (const recorded_error& error : errors.errors_beyond()) {
        while (w < warnings.size() && warnings[w].found < error.found) {
            list.push_back(diagnostic_of(warnings[w++], sources));
        }
        list.push_back(diagnostic_of(error, sources));
    }
    while (w < warnings.size()) {
        list.push_back(diagnostic_of(warnings[w++], sources));
    }
    // The stopping error goes last, after everything the scan found.
    if (stop != nullptr) {
        list.push_back(diagnostic_of(*stop, sources));
    }
    // Run on the finished list, so a warning anywhere in it can flag an error anywhere in it.
    relate_errors_to_flagged_records(list);
    return list;
}

}  // namespace scenario
