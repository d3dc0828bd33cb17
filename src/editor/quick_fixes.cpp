#include "editor/quick_fixes.h"

#include "compiler/warning_codes.h"
#include "editor/timetable_marks.h"
#include "format/item_meaning.h"
#include "format/time_units.h"

namespace scenario::editor {
namespace {

std::optional<quick_fix> earliest_time_fix(const pair_compile& compiled, const diagnostic& told,
                                           std::int32_t spare_seconds) {
    for (const station_time_mark& mark : station_time_marks(compiled)) {
        if (mark.time_fields[0].line != told.range.line || !mark.earliest) {
            continue;
        }
        const std::int32_t time = *mark.earliest + spare_seconds;
        if (time < 0 || time >= hours_per_day * seconds_per_hour) {
            return std::nullopt;  // no time of the same day
        }
        quick_fix fix;
        fix.title = "Write " + clock_text(time) + " (the earliest, " + clock_text(*mark.earliest) +
                    ", and " + margin_text(spare_seconds) + " to spare)";
        const std::int32_t parts[3] = {time / seconds_per_hour,
                                       time % seconds_per_hour / seconds_per_minute,
                                       time % seconds_per_minute};
        for (std::size_t k = 0; k < 3; ++k) {
            fix.edits.push_back({mark.time_fields[k], std::to_string(parts[k])});
        }
        return fix;
    }
    return std::nullopt;
}

}  // namespace

std::optional<quick_fix> fix_of(const pair_compile& compiled, const diagnostic& told,
                                std::int32_t spare_seconds) {
    if (told.fix) {
        return quick_fix{"Write `" + told.fix->replacement + "`",
                         {{told.fix->range, told.fix->replacement}}};
    }
    if (told.code == warning_code::time_cannot_be_kept.code) {
        return earliest_time_fix(compiled, told, spare_seconds);
    }
    return std::nullopt;
}

}  // namespace scenario::editor
