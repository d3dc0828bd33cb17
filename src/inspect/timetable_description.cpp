#include "inspect/timetable_description.h"

#include <cmath>

#include "compiler/timetable_runs.h"
#include "documents/document_model.h"
#include "format/item_meaning.h"
#include "format/time_units.h"

namespace scenario {
namespace {

// The speed in force over each cell that the series reach, from the described series and
// slowdowns.
std::vector<int> cell_speeds(const scenario_description& d) {
    std::vector<int> limits(
        static_cast<std::size_t>(std::max<std::int64_t>(d.grid.series_cell_count, 0)));
    for (const series_range& range : d.speed_limits) {
        for (std::int64_t cell = range.first_cell;
             cell <= range.last_cell && cell < static_cast<std::int64_t>(limits.size()); ++cell) {
            if (cell >= 0) {
                limits[static_cast<std::size_t>(cell)] = range.value;
            }
        }
    }
    std::vector<slowdown_stretch> slowdowns;
    slowdowns.reserve(d.slowdowns.size());
    for (const slowdown_description& slowdown : d.slowdowns) {
        slowdowns.push_back(
            {slowdown.start.metre, slowdown.start.metre + slowdown.length(), slowdown.v});
    }
    return speeds_in_force(std::move(limits), slowdowns);
}

std::optional<std::int32_t> start_clock_of(const scenario_description& d) {
    const auto& clock = d.general.orologio;
    return seconds_of_day(clock[0], clock[1], clock[2]);
}

}  // namespace

std::int64_t progressive_kilometre_metres(const scenario_description& d, std::int64_t position) {
    std::vector<document_reference> references;
    for (const kilometre_reference& reference : d.references) {
        if (reference.position != 0 || reference.value != 0) {
            references.push_back({reference.position, reference.value});
        }
    }
    return progressive_metres(references, position);
}

timetable_description describe_timetable(const scenario_description& description,
                                         const std::optional<train_rates>& rates) {
    timetable_description timetable;
    timetable.rates = rates.value_or(train_rates{});
    timetable.start_clock = start_clock_of(description);
    std::vector<timetable_place> places;
    places.reserve(description.stations.size());
    for (const station_description& station : description.stations) {
        places.push_back({station.pos, station.time > 0 ? station.time : 0});
    }
    const std::vector<int> speeds = cell_speeds(description);
    const std::vector<place_timing> timings = time_places(speeds, places, rates);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const station_description& station = description.stations[i];
        const place_timing& timing = timings[i];
        const bool leg_ends_here = places[i].time > 0 || i + 1 == places.size();
        if (timing.cell_without_speed && timing.leg_start && leg_ends_here) {
            timetable.untimed_legs.push_back({
                description.stations[*timing.leg_start].nome,
                station.nome,
                static_cast<std::int64_t>(*timing.cell_without_speed),
                *timing.cell_without_speed >= speeds.size(),
            });
        }
        timetable.rows.push_back({
            station.nome,
            station.pos,
            progressive_kilometre_metres(description, station.pos),
            station.time > 0 ? std::optional(station.time) : std::nullopt,
            timing.bound,
            timing.braking,
            timing.earliest(places),
            timing.bound_margin,
            timing.braking_margin,
        });
    }
    return timetable;
}

std::vector<std::string> tight_timetable_notes(const scenario_description& description) {
    std::vector<std::string> notes;
    for (const timetable_row& row : describe_timetable(description, std::nullopt).rows) {
        if (row.scheduled && row.bound_margin && *row.bound_margin >= 0 &&
            *row.bound_margin < tight_margin_seconds) {
            notes.push_back("station at " + std::to_string(row.position) + " m (" + row.name +
                            "): its time " + clock_text(*row.scheduled) + " leaves " +
                            std::to_string(std::llround(*row.bound_margin)) +
                            " s over the fastest run, less than a minute to spare");
        }
    }
    return notes;
}

}  // namespace scenario
