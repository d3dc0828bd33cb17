#include "editor/timetable_marks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compiler/fastest_run.h"
#include "compiler/timetable_runs.h"
#include "editor/record_lookup.h"
#include "format/item_meaning.h"
#include "format/time_units.h"
#include "inspect/timetable_description.h"

namespace scenario::editor {
namespace {

// A station's time fields among its record's values: hours, minutes, seconds.
constexpr std::size_t hours_value = 13;

struct record_span {
    const mapped_record* record = nullptr;
    int end_column = 0;
    std::vector<const mapped_field*> values;
};

std::optional<record_span> record_of(const pair_compile& compiled, const reading_index& index,
                                     const record_origin& origin) {
    const std::optional<record_at_place> place =
        record_at(compiled.context.reading, origin.file, origin.line, origin.column);
    if (!place || place->record == nullptr) {
        return std::nullopt;
    }
    record_span span{place->record, place->field->column + place->field->length,
                     index.values_of(*place->record)};
    for (const mapped_field* value : span.values) {
        if (value->line == origin.line) {
            span.end_column = std::max(span.end_column, value->column + value->length);
        }
    }
    return span;
}

source_range range_of(const mapped_field& field) {
    return {field.line, field.column, field.line, field.column + field.length};
}

// A timetabled station that a leg starts from.
struct leg_start_place {
    std::int64_t position = 0;
    std::int32_t time = 0;
};

// With a rolling stock, the earliest time from its run over the leg, as the compile's check ran
// it; none when the run could not take the leg, which the bound then judges, as the check does.
std::optional<std::int32_t> model_earliest(const compile_context& context,
                                           const std::optional<leg_start_place>& start,
                                           std::int64_t position) {
    if (!start) {
        return std::nullopt;
    }
    for (const model_leg_time& leg : context.model_legs) {
        if (leg.from == start->position && leg.to == position && leg.seconds) {
            return start->time + static_cast<std::int32_t>(whole_seconds_up(*leg.seconds));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string margin_text(std::int32_t seconds) {
    const std::int32_t whole = std::abs(seconds);
    std::string text = seconds < 0 ? "-" : "";
    if (whole >= seconds_per_hour) {
        text += std::to_string(whole / seconds_per_hour) + " h ";
    }
    if (whole >= seconds_per_minute) {
        text += std::to_string(whole % seconds_per_hour / seconds_per_minute) + " min ";
    }
    return text + std::to_string(whole % seconds_per_minute) + " s";
}

std::string station_time_mark::label() const {
    if (!earliest || !margin) {
        return "timetable from " + clock_text(written);
    }
    const std::string head = "earliest " + clock_text(*earliest);
    if (*margin < 0) {
        return head + ", " + margin_text(-*margin) + " short";
    }
    return head + ", " + margin_text(*margin) + " to spare";
}

std::string kilometre_mark::label() const {
    char text[40];
    std::snprintf(text, sizeof text, "km %.3f", static_cast<double>(metres) / 1000.0);
    return text;
}

std::vector<station_time_mark> station_time_marks(const pair_compile& compiled) {
    std::vector<station_time_mark> marks;
    const scenario_description* description = compiled.description_without_plan();
    if (description == nullptr) {
        return marks;
    }
    const timetable_description timetable = describe_timetable(*description, std::nullopt);
    const reading_index index(compiled.context.reading);
    const bool by_model = compiled.context.options.stock != nullptr;
    std::optional<leg_start_place> leg_start;
    for (std::size_t i = 0; i < timetable.rows.size() && i < description->stations.size(); ++i) {
        const timetable_row& row = timetable.rows[i];
        const std::optional<leg_start_place> start = leg_start;
        if (row.scheduled && *row.scheduled > 0) {
            leg_start = leg_start_place{row.position, *row.scheduled};
        }
        const record_origin& origin =
            compiled.context.origins.entry(description->stations[i].entry);
        if (!row.scheduled || !origin.known() || origin.file != source_file::train) {
            continue;
        }
        const std::optional<record_span> span = record_of(compiled, index, origin);
        if (!span || span->values.size() < hours_value + 3) {
            continue;
        }
        station_time_mark mark;
        mark.line = origin.line;
        mark.column = origin.column;
        mark.end_column = span->end_column;
        mark.name = row.name;
        mark.written = *row.scheduled;
        const std::optional<std::int32_t> model =
            by_model ? model_earliest(compiled.context, start, row.position) : std::nullopt;
        if (model && row.bound_margin) {
            mark.earliest = *model;
            mark.margin = mark.written - *model;
        } else if (row.earliest && row.bound_margin) {
            mark.earliest = static_cast<std::int32_t>(std::llround(*row.earliest));
            mark.margin = static_cast<std::int32_t>(std::llround(*row.bound_margin));
        }
        for (std::size_t k = 0; k < 3; ++k) {
            mark.time_fields[k] = range_of(*span->values[hours_value + k]);
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<kilometre_mark> kilometre_marks(const pair_compile& compiled) {
    std::vector<kilometre_mark> marks;
    const scenario_description* description = compiled.description_without_plan();
    if (description == nullptr) {
        return marks;
    }
    bool referenced = false;
    for (const kilometre_reference& reference : description->references) {
        referenced = referenced || reference.position != 0 || reference.value != 0;
    }
    if (!referenced) {
        return marks;
    }
    const reading_index index(compiled.context.reading);
    for (const mapped_record& record : compiled.context.reading.records) {
        if (record.file != source_file::line || record.kind == nullptr || record.kind->setting ||
            !record.kind->positioned || !record.position) {
            continue;
        }
        const mapped_field* key = index.key_of(record);
        int end_column = key != nullptr ? key->column + key->length : record.column;
        for (const mapped_field* value : index.values_of(record)) {
            if (value->line == record.line) {
                end_column = std::max(end_column, value->column + value->length);
            }
        }
        marks.push_back({record.line, record.column, end_column,
                         progressive_kilometre_metres(*description, *record.position)});
    }
    return marks;
}

}  // namespace scenario::editor
