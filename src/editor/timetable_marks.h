// What an editor writes beside the records as the author types: at each timetabled station of
// the train file, the earliest time that the fastest run can keep and the margin that the
// written time leaves over it; at each positioned record of the line file, the progressive
// kilometre that the posts show there. Both come from the compiled scenario, as
// `inspect --timetable` and the driver's documents count them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/diagnostic_list.h"
#include "editor/pair_compile.h"

namespace scenario::editor {

struct station_time_mark {
    int line = 0;  // the station record's key
    int column = 0;
    int end_column = 0;        // after the record's last field
    std::string name;          // UTF-8
    std::int32_t written = 0;  // the timetabled time, seconds from midnight
    // From the last timetabled station before it under the fastest run (with the compile's
    // rolling stock, under its run where it can take the leg): the earliest time,
    // seconds from midnight, and the written time less it. None for the first timetabled
    // station and for a leg that no run can time.
    std::optional<std::int32_t> earliest;
    std::optional<std::int32_t> margin;
    // The hours, minutes and seconds fields as written.
    std::array<source_range, 3> time_fields{};

    // "earliest 13:25:40, 2 min 20 s to spare"; "timetable starts 13:10:00" for the first.
    std::string label() const;
};

struct kilometre_mark {
    int line = 0;
    int column = 0;
    int end_column = 0;
    std::int64_t metres = 0;  // progressive

    // "km 12.345"
    std::string label() const;
};

std::vector<station_time_mark> station_time_marks(const pair_compile& compiled);
// None when the line has no kilometre references: the position is the kilometre then.
std::vector<kilometre_mark> kilometre_marks(const pair_compile& compiled);

// "2 min 20 s", "-45 s", "1 h 2 min 0 s".
std::string margin_text(std::int32_t seconds);

}  // namespace scenario::editor
