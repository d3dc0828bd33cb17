#include "editor/source_layout.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/record_lookup.h"

namespace scenario::editor {
namespace {

using namespace keywords;

// The value right-aligned in `width` columns, with at least `least` blanks before it.
std::string right(std::string_view value, std::size_t width, std::size_t least = 0) {
    const std::size_t blanks = value.size() + least >= width ? least : width - value.size();
    return std::string(blanks, ' ') + std::string(value);
}

// The value left-aligned in `width` columns, with at least `least` blanks after it.
std::string left(std::string_view value, std::size_t width, std::size_t least = 0) {
    const std::size_t blanks = value.size() + least >= width ? least : width - value.size();
    return std::string(value) + std::string(blanks, ' ');
}

// Values after `separator` from the first one on.
std::string listed(const std::vector<std::string>& values, std::size_t from,
                   std::string_view separator = ", ") {
    std::string text;
    for (std::size_t i = from; i < values.size(); ++i) {
        text += std::string(separator) + values[i];
    }
    return text;
}

// One record in the columns the built-in files give its kind: every record line of the
// built-in files is already in them, so laying those files out changes nothing.
std::string laid_out(const keyword* kind, const std::string& key,
                     const std::vector<std::string>& v) {
    if (kind->setting || kind == &massa_frenata || kind == &vetture || kind == &sabbia) {
        return key + listed(v, 0, ",    ");
    }
    if (kind == &orologio) {
        return key + "," + right(v[0], 6) + right(v[1], 16) + right(v[2], 14);
    }
    if (kind == &pendenza) {
        // "pendenza  , 300    , 4" and "pendenza  , 14000   , 1".
        return left(key, 10) + ", " + left(v[0], 7, 3) + ", " + v[1];
    }
    if (kind == &curva) {
        // "curvas3,  1100,  50" and "curvas4,  14000, 600": the radius starts at one column.
        return key + "," + left(right(v[0], 6, 2) + ",", 9, 1) + v[1];
    }
    if (kind == &indicatori_vmax) {
        return key + listed(v, 0);
    }
    if (kind == &montagna) {
        return key + "," + right(v[0], 6) + "," + v[1] + "," + v[2];
    }
    if (kind == &cartello_indicatore) {
        return key + "," + right(v[0], 7) + ",    " + v[1];
    }
    if (kind == &velocita) {
        return key + " ," + right(v[0], 6) + "    ," + right(v[1], 5);
    }
    if (kind == &aderenza) {
        return key + "," + right(v[0], 3) + "," + right(v[1], 4);
    }
    if (kind == &segnale) {
        return key + "," + right(v[0], 7) + listed({v.begin(), v.begin() + 6}, 1) + ",     " +
               v[6] + listed(v, 7);
    }
    if (kind == &rallentamento || kind == &abbattimento) {
        return key + "," + right(v[0], 8) + listed(v, 1);
    }
    if (kind == &stazione) {
        // pos. tipo lung. tps tab mar, d2 d3 rap, d1 d2 d3, ac, oro orm ors, nome
        constexpr std::size_t widths[16] = {7, 3, 4, 3, 2, 2, 4, 1, 1, 3, 1, 1, 3, 3, 2, 2};
        std::string text = key;
        for (std::size_t i = 0; i < 16; ++i) {
            text += "," + right(v[i], widths[i]);
        }
        return text + ", " + v[16];
    }
    return "";
}

// The other forms in which the built-in files write a few lines, which no one rule of columns
// holds together with the rest of their kind: a line already in one of them stays as it is.
// Of the line file's speed boards, one has two blanks after each comma and another its speeds
// right-aligned under those of the boards above (its stripe counts are not); the train file's
// first speed limit has its speed after two blanks, and its clock line ends in a blank.
std::vector<std::string> other_builtin_forms(const keyword* kind, const std::string& key,
                                             const std::vector<std::string>& v) {
    if (kind == &indicatori_vmax) {
        std::string aligned = key + ", " + v[0];
        for (std::size_t i = 1; i < v.size(); ++i) {
            const bool stripes = i == 4 || i == 8;
            aligned += ", " + (stripes ? v[i] : right(v[i], 3));
        }
        return {key + listed(v, 0, ",  "), aligned};
    }
    if (kind == &velocita) {
        return {key + " ," + right(v[0], 6) + "    ,  " + v[1]};
    }
    if (kind == &orologio) {
        return {laid_out(kind, key, v) + " "};
    }
    return {};
}

struct line_span {
    std::size_t start = 0;  // of its text
    std::size_t end = 0;    // of its text, before the line end
};

// Every line of the text, its line end excluded: CR LF, a lone LF or a lone CR.
std::vector<line_span> lines_of(std::string_view text) {
    std::vector<line_span> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back({start, i});
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.push_back({start, text.size()});
    return lines;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// What the reading found on one line, to tell a record that shares its line from one that
// stands alone on it.
struct fields_on_line {
    int of_records = 0;  // keys and values
    int comments = 0;
    int others = 0;  // passed over: values beyond a record's own, words that name nothing
};

std::vector<fields_on_line> fields_by_line(const reading_map& reading, source_file file,
                                           std::size_t lines) {
    std::vector<fields_on_line> found(lines + 1);
    for (const mapped_field& field : reading.fields) {
        if (field.file != file || field.line < 1 || static_cast<std::size_t>(field.line) > lines) {
            continue;
        }
        fields_on_line& on_line = found[static_cast<std::size_t>(field.line)];
        switch (field.role) {
            case field_role::key:
            case field_role::number:
            case field_role::text:
                ++on_line.of_records;
                break;
            case field_role::comment:
                ++on_line.comments;
                break;
            case field_role::header:
            case field_role::preamble:
            case field_role::passed_over:
                ++on_line.others;
                break;
        }
    }
    return found;
}

// "the pendenza record at 300 m", "the orologio record", "the sfondo uno setting".
std::string phrase_of(const mapped_record& record) {
    return record.kind->positioned && record.position ? record.kind->the_phrase_at(*record.position)
                                                      : record.kind->the_phrase();
}

// Why a record that stands on one line, alone, cannot be laid out there; empty when it can.
std::string reason_left(const mapped_record& record, const fields_on_line& on_line,
                        const mapped_field* key, const std::vector<const mapped_field*>& values,
                        std::string_view line) {
    const std::string alone = ": laid out only when it stands alone on its line";
    const int own = record.kind->values + 1;
    if (key == nullptr || values.size() != static_cast<std::size_t>(record.kind->values)) {
        return phrase_of(record) + " has a value left empty: laid out only when all its " +
               std::to_string(record.kind->values) + " values are written";
    }
    if (on_line.of_records > own) {
        return phrase_of(record) + " shares its line with another record" + alone;
    }
    if (on_line.comments > 0) {
        return phrase_of(record) + " has a comment on its line" + alone;
    }
    if (on_line.others > 0) {
        return phrase_of(record) + " has more fields on its line than its " +
               std::to_string(record.kind->values) + " values" + alone;
    }
    const mapped_field& last = *values.back();
    if (!blank(line.substr(0, static_cast<std::size_t>(key->column - 1))) ||
        !blank(line.substr(static_cast<std::size_t>(last.column - 1) +
                           static_cast<std::size_t>(last.length)))) {
        return phrase_of(record) + " has a comma or an empty field beside it on its line" + alone;
    }
    return "";
}

}  // namespace

laid_out_file lay_out(const pair_compile& compiled, source_file file) {
    const std::string_view text = compiled.text_of(file);
    const std::vector<line_span> lines = lines_of(text);
    std::vector<std::string> replaced(lines.size());
    std::vector<bool> changed(lines.size(), false);
    const std::vector<fields_on_line> found =
        fields_by_line(compiled.context.reading, file, lines.size());
    laid_out_file result;
    const reading_index index(compiled.context.reading);
    for (const mapped_record& record : compiled.context.reading.records) {
        if (record.file != file || record.line < 1 ||
            static_cast<std::size_t>(record.line) > lines.size()) {
            continue;
        }
        if (!record.complete) {
            result.not_laid_out.push_back(
                {record.line, phrase_of(record) + " lacks some of its " +
                                  std::to_string(record.kind->values) +
                                  " values: laid out only when it has them all"});
            continue;
        }
        if (record.last_line != record.line) {
            result.not_laid_out.push_back(
                {record.line, phrase_of(record) + " runs onto line " +
                                  std::to_string(record.last_line) +
                                  ": laid out only when it stands on one line"});
            continue;
        }
        const auto n = static_cast<std::size_t>(record.line);
        const std::string_view line =
            text.substr(lines[n - 1].start, lines[n - 1].end - lines[n - 1].start);
        const mapped_field* key = index.key_of(record);
        const std::vector<const mapped_field*> values = index.values_of(record);
        std::string reason = reason_left(record, found[n], key, values, line);
        if (!reason.empty()) {
            result.not_laid_out.push_back({record.line, std::move(reason)});
            continue;
        }
        const auto text_of = [&](const mapped_field& field) {
            return std::string(line.substr(static_cast<std::size_t>(field.column - 1),
                                           static_cast<std::size_t>(field.length)));
        };
        std::vector<std::string> written;
        written.reserve(values.size());
        for (const mapped_field* value : values) {
            written.push_back(text_of(*value));
        }
        const std::string as_written = text_of(*key);
        std::string layout = laid_out(record.kind, as_written, written);
        if (layout.empty() || layout == line) {
            continue;
        }
        const std::vector<std::string> others =
            other_builtin_forms(record.kind, as_written, written);
        if (std::find(others.begin(), others.end(), line) == others.end()) {
            replaced[n - 1] = std::move(layout);
            changed[n - 1] = true;
        }
    }
    result.text.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (changed[i]) {
            result.text.append(text.substr(copied, lines[i].start - copied));
            result.text += replaced[i];
            copied = lines[i].end;
            result.edits.push_back({static_cast<int>(i) + 1,
                                    static_cast<int>(lines[i].end - lines[i].start),
                                    std::move(replaced[i])});
        }
    }
    result.text.append(text.substr(copied));
    return result;
}

std::string not_laid_out_message(const laid_out_file& laid) {
    constexpr std::size_t listed_at_most = 5;
    const std::size_t count = laid.not_laid_out.size();
    if (count == 0) {
        return "";
    }
    std::string message = count == 1 ? "1 record is left as it stands."
                                     : std::to_string(count) + " records are left as they stand.";
    for (std::size_t i = 0; i < count && i < listed_at_most; ++i) {
        const record_not_laid_out& left_as_is = laid.not_laid_out[i];
        message += " Line " + std::to_string(left_as_is.line) + ": " + left_as_is.reason + ".";
    }
    if (count > listed_at_most) {
        message += " And " + std::to_string(count - listed_at_most) + " more.";
    }
    return message;
}

namespace {

bool same_diagnostics(const std::vector<diagnostic>& a, const std::vector<diagnostic>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].message != b[i].message || a[i].file != b[i].file ||
            a[i].range.line != b[i].range.line) {
            return false;
        }
    }
    return true;
}

}  // namespace

layout_result checked_layout(const pair_compile& compiled, source_file file) {
    laid_out_file laid = lay_out(compiled, file);
    if (laid.edits.empty()) {
        return {std::move(laid), ""};
    }
    const source_file other = file == source_file::line ? source_file::train : source_file::line;
    std::vector<held_text> texts = {{compiled.path_of(file), laid.text}};
    if (const source_text* read = compiled.context.sources.find(compiled.path_of(other))) {
        texts.emplace_back(compiled.path_of(other), std::string(read->content()));
    }
    const auto again =
        compile_pair(compiled.pair, texts, compiled.context.options.utf8_texts,
                     compiled.context.options.stock, compiled.context.options.model_memory);
    const scenario_record& before = compiled.context.record;
    const scenario_record& after = again->context.record;
    const bool same =
        before.voci == after.voci && before.celle == after.celle &&
        before.profilo == after.profilo &&
        compiled.context.errors.codice_errore == again->context.errors.codice_errore &&
        compiled.context.errors.posizione_errore == again->context.errors.posizione_errore &&
        same_diagnostics(compiled.report.diagnostics, again->report.diagnostics);
    if (!same) {
        return {std::nullopt,
                "laid out, the file would compile to something else; it is left as it is"};
    }
    return {std::move(laid), ""};
}

}  // namespace scenario::editor
