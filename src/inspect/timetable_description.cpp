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

// The gradient over each cell that the series reach, in per mille.
std::vector<int> cell_gradients(const scenario_description& d) {
    std::vector<int> gradients(
        static_cast<std::size_t>(std::max<std::int64_t>(d.grid.series_cell_count, 0)));
    for (const series_range& range : d.gradients) {
        for (std::int64_t cell = std::max<std::int64_t>(range.first_cell, 0);
             cell <= range.last_cell && cell < static_cast<std::int64_t>(gradients.size());
             ++cell) {
            gradients[static_cast<std::size_t>(cell)] = range.value;
        }
    }
    return gradients;
}

// The timetabled place after `start`, or the last place when none follows: where the leg
// from `start` stops, as the fastest runs take it (compiler/timetable_runs.h).
std::size_t stop_after(const std::vector<timetable_place>& places, std::size_t start) {
    for (std::size_t i = start + 1; i < places.size(); ++i) {
        if (places[i].time > 0) {
            return i;
        }
    }
    return places.size() - 1;
}

// Runs the model over each leg from a timetabled station, and gives each row its time from
// the leg's start and, at a timetabled station, its margin.
void run_the_model(timetable_description& timetable, const scenario_description& d,
                   const std::vector<int>& speeds, const std::vector<timetable_place>& places,
                   const std::vector<place_timing>& timings) {
    const running_line line = running_line_of(speeds, cell_gradients(d));
    // The leg that starts at each timetabled place, by its index in model_legs.
    std::vector<std::optional<std::size_t>> leg_from(places.size());
    for (std::size_t start = 0; start < places.size(); ++start) {
        const std::size_t stop = stop_after(places, start);
        if (places[start].time <= 0 || places[stop].position <= places[start].position) {
            continue;
        }
        model_leg leg;
        leg.from = d.stations[start].nome;
        leg.to = d.stations[stop].nome;
        leg.from_m = places[start].position;
        leg.to_m = places[stop].position;
        if (places[stop].time > 0 && places[stop].time >= places[start].time) {
            leg.allowed = places[stop].time - places[start].time;
        }
        leg_outcome outcome = run_leg(*timetable.stock, line, static_cast<double>(leg.from_m),
                                      static_cast<double>(leg.to_m));
        leg.run = std::move(outcome.run);
        leg.failure = outcome.failure;
        if (leg.run && leg.allowed) {
            leg.margin = *leg.allowed - whole_seconds_up(leg.run->seconds);
        }
        leg_from[start] = timetable.model_legs.size();
        timetable.model_legs.push_back(std::move(leg));
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        const place_timing& timing = timings[i];
        if (!timing.leg_start || !leg_from[*timing.leg_start]) {
            continue;
        }
        const model_leg& leg = timetable.model_legs[*leg_from[*timing.leg_start]];
        if (!leg.run) {
            continue;
        }
        timetable_row& row = timetable.rows[i];
        row.model = passing_time(*leg.run, static_cast<double>(places[i].position));
        if (row.model && places[i].time > 0 && places[i].position == leg.to_m && leg.margin) {
            row.model_margin = leg.margin;
        }
    }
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

std::optional<double> model_leg::margin_percent() const {
    if (!margin || !run || run->seconds <= 0) {
        return std::nullopt;
    }
    constexpr double per_cent = 100;
    return *margin / run->seconds * per_cent;
}

std::optional<double> model_leg::margin_minutes_per_100_km() const {
    if (!margin || to_m <= from_m) {
        return std::nullopt;
    }
    constexpr double metres_per_100_km = 100000;
    return *margin / seconds_per_minute / (static_cast<double>(to_m - from_m) / metres_per_100_km);
}

timetable_description describe_timetable(const scenario_description& description,
                                         const std::optional<train_rates>& rates,
                                         const std::optional<rolling_stock>& stock) {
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
            std::nullopt,
            std::nullopt,
        });
    }
    if (stock) {
        timetable.stock = stock;
        run_the_model(timetable, description, speeds, places, timings);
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
