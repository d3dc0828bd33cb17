#include "editor/hover.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "compiler/record_fields.h"
#include "editor/record_lookup.h"
#include "format/rounding.h"
#include "inspect/author_fields.h"
#include "source/code_page.h"
#include "source/source_text.h"

namespace scenario::editor {
namespace {

std::string km_text(std::int64_t metres) {
    char text[32];
    std::snprintf(text, sizeof text, "km %.3f", static_cast<double>(metres) / 1000.0);
    return text;
}

// The field's text as the author wrote it.
std::string written(const pair_compile& compiled, const mapped_field& field) {
    const source_text* text = compiled.context.sources.find(compiled.path_of(field.file));
    const std::optional<std::string_view> line =
        text != nullptr ? text->line(field.line) : std::nullopt;
    if (!line || field.column < 1 || static_cast<std::size_t>(field.column - 1) > line->size()) {
        return "";
    }
    const std::string_view bytes = line->substr(static_cast<std::size_t>(field.column - 1),
                                                static_cast<std::size_t>(field.length));
    // The hover is UTF-8: a source of single bytes is shown as Windows-1252.
    return compiled.context.options.utf8_texts ? std::string(bytes) : windows_1252_to_utf8(bytes);
}

bool placed_by(const record_origin& origin, const mapped_record& record) {
    return origin.known() && origin.file == record.file && origin.line == record.line &&
           origin.column == record.column;
}

std::string fields_text(const described_object& object) {
    std::string text;
    for (const field_value& field : object.fields) {
        if (field.name == "nome") {
            continue;
        }
        text += (text.empty() ? "" : ", ") + field.name + " " + value_text(field);
    }
    return text;
}

std::string object_line(const described_object& object) {
    std::string head = object.category;
    if (!object.name.empty()) {
        head += " " + object.name;
    }
    head += " at " + place_text(object.at) + ", " + km_text(object.at.metre);
    const std::string values = fields_text(object);
    return values.empty() ? head : head + ": " + values;
}

// The general values that a setting or general record filled, by their names in the summary.
void general_lines(const pair_compile& compiled, const mapped_record& record,
                   const scenario_description& description, std::vector<std::string>& lines) {
    // The summary names the general values by the keywords that set them.
    const std::string_view name = record.kind->name;
    if (name.starts_with("progressiva")) {
        // The reader orders the references: the entry that this record filled tells which.
        const char* const names[3] = {"uno", "due", "tre"};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t entry = 83 - k;
            if (placed_by(compiled.context.origins.entry(entry), record)) {
                const kilometre_reference& kept = description.references[k];
                lines.push_back("kept as reference " + std::string(names[k]) + ": position " +
                                std::to_string(kept.position) + " m, value " +
                                std::to_string(kept.value_as_written()) + " m, flag " +
                                std::to_string(kept.flag));
            }
        }
        if (lines.empty()) {
            lines.emplace_back(
                "cleared: the three references could not be put in order (two at one position, "
                "or all at 0 with no value above 0), so all three are kept as 0");
        }
        return;
    }
    for (const field_value& field : general_fields(description)) {
        if (field.name.starts_with(name)) {
            lines.push_back(field.name + " " + value_text(field));
        }
    }
    if (record.kind == &keywords::lunghezza_percorso) {
        lines.push_back("the grid: cells 0 to " + std::to_string(description.grid.cell_count - 1) +
                        " of 50 m, to " + std::to_string(description.grid.cell_count * 50) + " m");
    }
}

// A series record: the range of cells over which its value holds.
void series_lines(const mapped_record& record, const scenario_description& description,
                  std::vector<std::string>& lines) {
    if (!record.position) {
        return;
    }
    const std::int64_t start = cella_di_inizio(*record.position);
    for (const described_series& series : series_of(description)) {
        const bool mine = (record.kind == &keywords::pendenza && series.name[0] == 'g') ||
                          (record.kind == &keywords::velocita && series.name[0] == 's') ||
                          (record.kind == &keywords::aderenza && series.name[0] == 'a');
        if (!mine) {
            continue;
        }
        for (const series_range& range : *series.ranges) {
            if (start >= range.first_cell && start <= range.last_cell) {
                lines.push_back(std::string(series.name) + " " + std::to_string(range.value) +
                                (*series.unit != '\0' ? " " + std::string(series.unit) : "") +
                                " from cell " + std::to_string(start) + " (" +
                                std::to_string(start * 50) + " m) to cell " +
                                std::to_string(range.last_cell) + " (up to " +
                                std::to_string(range_to_metre(range)) + " m)");
            }
        }
    }
}

// What the record compiled to, one line per object.
std::vector<std::string> compiled_lines(const pair_compile& compiled, const mapped_record& record,
                                        const scenario_description& description) {
    std::vector<std::string> lines;
    if (record.kind->setting || !record.kind->positioned) {
        general_lines(compiled, record, description, lines);
        return lines;
    }
    if (record.kind == &keywords::pendenza || record.kind == &keywords::velocita ||
        record.kind == &keywords::aderenza) {
        series_lines(record, description, lines);
        return lines;
    }
    std::vector<std::int64_t> cells;
    const std::size_t cell_count = compiled.context.record.celle.size();
    for (std::size_t i = 0; i < cell_count; ++i) {
        if (placed_by(compiled.context.origins.cell(i), record)) {
            cells.push_back(static_cast<std::int64_t>(i));
        }
    }
    std::vector<std::string> station_names;
    for (std::size_t entry = 0; entry < numero_voci; ++entry) {
        if (placed_by(compiled.context.origins.entry(entry), record) &&
            record.kind == &keywords::stazione) {
            station_names.push_back(compiled.context.record.voci[entry].testo);
        }
    }
    for (const described_object& object : objects_of(description)) {
        const bool in_cells =
            object.at.cell && std::find(cells.begin(), cells.end(), *object.at.cell) != cells.end();
        const bool station = object.category == "station" && record.position &&
                             object.at.metre == *record.position &&
                             std::find(station_names.begin(), station_names.end(), object.name) !=
                                 station_names.end();
        bool curve = false;
        if (object.category == "curve" && record.kind == &keywords::curva && record.position) {
            curve =
                object.at.metre <= *record.position + 1 &&
                object.at.metre + std::get<std::int64_t>(object.fields[1].value) > *record.position;
        }
        const bool mountain =
            object.category == "mountain-side stretch" && object.at.cell &&
            placed_by(compiled.context.origins.mountain_at(*object.at.cell), record);
        if (in_cells || station || curve || mountain) {
            lines.push_back(object_line(object));
        }
    }
    if (lines.empty() && !cells.empty()) {
        lines.push_back("cells " + std::to_string(cells.front()) + " to " +
                        std::to_string(cells.back()));
    }
    return lines;
}

// The station whose area holds the position, or the nearest one, and the nearest board.
// The record's own objects are not its neighbours.
std::vector<std::string> nearby_lines(const pair_compile& compiled, const mapped_record& record,
                                      const scenario_description& description) {
    const std::int64_t position = *record.position;
    const record_origins& origins = compiled.context.origins;
    std::vector<std::string> lines;
    const station_description* nearest = nullptr;
    std::int64_t distance = std::numeric_limits<std::int64_t>::max();
    for (const station_description& station : description.stations) {
        if (placed_by(origins.entry(station.entry), record)) {
            continue;
        }
        const std::int64_t away = position < station.area_start ? station.area_start - position
                                  : position > station.area_end ? position - station.area_end
                                                                : 0;
        if (away < distance) {
            distance = away;
            nearest = &station;
        }
    }
    if (nearest != nullptr) {
        lines.push_back(distance == 0
                            ? "within the area of station " + nearest->nome + " (" +
                                  std::to_string(nearest->area_start) + " to " +
                                  std::to_string(nearest->area_end) + " m)"
                            : "nearest station " + nearest->nome + " at " +
                                  std::to_string(nearest->pos) + " m, " + km_text(nearest->pos));
    }
    const auto nearest_board = [&](const auto& boards, const char* what) {
        const line_place* best = nullptr;
        for (const auto& board : boards) {
            if (board.at.cell &&
                placed_by(origins.cell(static_cast<std::size_t>(*board.at.cell)), record)) {
                continue;
            }
            if (best == nullptr ||
                std::llabs(board.at.metre - position) < std::llabs(best->metre - position)) {
                best = &board.at;
            }
        }
        constexpr std::int64_t reach = 2000;
        if (best != nullptr && std::llabs(best->metre - position) <= reach) {
            lines.push_back(std::string("nearest ") + what + " at " + place_text(*best));
        }
    };
    nearest_board(description.speed_boards, "maximum-speed board");
    nearest_board(description.indicator_boards, "indicator board");
    return lines;
}

// The hover's parts, rendered as markdown or as plain text for clients that show no markup.
struct hover_parts {
    std::string key;         // as written
    std::string title;       // after the key: its position and what the record is
    std::string field_name;  // the field pointed at, when a value is
    std::string field_value;
    std::string field_meaning;
    bool compiled_known = true;  // false when the line file gives no grid
    std::vector<std::string> compiled;
    std::vector<std::string> nearby;
    // The record's fields, written and meant, when its key is pointed at.
    std::vector<std::array<std::string, 3>> table;
};

std::vector<std::array<std::string, 3>> field_rows(const pair_compile& compiled,
                                                   const mapped_record& record,
                                                   const record_reference& reference) {
    const std::vector<const mapped_field*> values =
        reading_index(compiled.context.reading).values_of(record);
    std::vector<std::array<std::string, 3>> rows;
    rows.reserve(reference.fields.size());
    for (std::size_t i = 0; i < reference.fields.size(); ++i) {
        rows.push_back({std::string(reference.fields[i].name),
                        i < values.size() ? written(compiled, *values[i]) : "(missing)",
                        std::string(reference.fields[i].meaning)});
    }
    return rows;
}

std::string compiled_summary(const hover_parts& parts) {
    if (!parts.compiled_known) {
        return "nothing: the line file gives no grid";
    }
    return parts.compiled.empty() ? std::string("nothing placed") : parts.compiled.front();
}

std::string as_markdown(const hover_parts& parts) {
    std::string text = "**" + parts.key + "**" + parts.title + "\n\n";
    if (!parts.field_name.empty()) {
        text += "`" + parts.field_name + "` = " + parts.field_value + ": " + parts.field_meaning +
                "\n\n";
    }
    text += "**Compiled:** " + compiled_summary(parts);
    for (std::size_t i = 1; i < parts.compiled.size(); ++i) {
        text += "  \n" + parts.compiled[i];
    }
    text += parts.compiled_known ? "\n\n" : "\n";
    for (std::size_t i = 0; i < parts.nearby.size(); ++i) {
        text += (i == 0 ? "**Nearby:** " : "  \n") + parts.nearby[i];
    }
    if (!parts.nearby.empty()) {
        text += "\n";
    }
    if (!parts.table.empty()) {
        text += "\n| field | written | meaning |\n|---|---|---|\n";
        for (const auto& row : parts.table) {
            text += "| " + row[0] + " | " + row[1] + " | " + row[2] + " |\n";
        }
    }
    return text;
}

// Characters, not bytes, so that a name in UTF-8 keeps the columns.
std::size_t shown_width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t shown = shown_width(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// Headed lines: "Compiled: first" and the rest under the first, indented to it.
void headed_lines(std::string& text, const char* head, const std::vector<std::string>& lines) {
    const std::string indent(std::string_view(head).size(), ' ');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? std::string(head) : indent) + lines[i] + "\n";
    }
}

std::string as_plain_text(const hover_parts& parts) {
    std::string text = parts.key + parts.title + "\n\n";
    if (!parts.field_name.empty()) {
        text += parts.field_name + " = " + parts.field_value + ": " + parts.field_meaning + "\n\n";
    }
    if (!parts.compiled_known || parts.compiled.empty()) {
        text += "Compiled: " + compiled_summary(parts) + "\n";
    } else {
        headed_lines(text, "Compiled: ", parts.compiled);
    }
    headed_lines(text, "Nearby:   ", parts.nearby);
    if (!parts.table.empty()) {
        std::array<std::size_t, 2> widths = {std::string_view("field").size(),
                                             std::string_view("written").size()};
        for (const auto& row : parts.table) {
            widths[0] = std::max(widths[0], shown_width(row[0]));
            widths[1] = std::max(widths[1], shown_width(row[1]));
        }
        text +=
            "\n" + padded("field", widths[0]) + "  " + padded("written", widths[1]) + "  meaning\n";
        for (const auto& row : parts.table) {
            text +=
                padded(row[0], widths[0]) + "  " + padded(row[1], widths[1]) + "  " + row[2] + "\n";
        }
    }
    return text;
}

}  // namespace

std::optional<hover_text> hover_at(const pair_compile& compiled, source_file file, int line,
                                   int column) {
    const std::optional<record_at_place> place =
        record_at(compiled.context.reading, file, line, column);
    if (!place || place->record == nullptr) {
        return std::nullopt;
    }
    const mapped_record& record = *place->record;
    const record_reference* reference = reference_of(record.kind);
    hover_parts parts;
    const reading_index index(compiled.context.reading);
    const mapped_field* key = index.key_of(record);
    parts.key = key != nullptr ? written(compiled, *key) : std::string();
    if (record.kind->positioned && record.position) {
        parts.title +=
            " at " + std::to_string(*record.position) + " m (" + km_text(*record.position) + ")";
    }
    if (reference != nullptr) {
        parts.title += ": " + std::string(reference->what);
    }
    if (place->value && reference != nullptr &&
        static_cast<std::size_t>(*place->value) < reference->fields.size()) {
        const field_reference& field = reference->fields[static_cast<std::size_t>(*place->value)];
        parts.field_name = field.name;
        parts.field_value = written(compiled, *place->field);
        parts.field_meaning = field.meaning;
    }
    if (const scenario_description* description = compiled.description()) {
        parts.compiled = compiled_lines(compiled, record, *description);
        if (record.kind->positioned && record.position && !record.kind->setting) {
            parts.nearby = nearby_lines(compiled, record, *description);
        }
    } else {
        parts.compiled_known = false;
    }
    if (!place->value && reference != nullptr) {
        parts.table = field_rows(compiled, record, *reference);
    }
    return hover_text{as_markdown(parts),
                      as_plain_text(parts),
                      place->field->line,
                      place->field->column,
                      place->field->column + place->field->length,
                      record.line};
}

std::optional<record_key> record_key_at(const pair_compile& compiled, source_file file, int line,
                                        int column) {
    const std::optional<record_at_place> place =
        record_at(compiled.context.reading, file, line, column);
    if (!place || place->record == nullptr) {
        return std::nullopt;
    }
    const mapped_record& record = *place->record;
    const mapped_field* key = reading_index(compiled.context.reading).key_of(record);
    const int length = key != nullptr ? key->length : 0;
    return record_key{record.line, record.column, record.column + length};
}

}  // namespace scenario::editor
