// The timetable of a compiled scenario against the fastest run (compiler/timetable_runs.h):
// each station with its position, progressive kilometre and scheduled time, the time the run
// takes from the last timetabled station under the bound and in the braking run, and the
// margin that the timetable leaves. `inspect --timetable` prints it; the summary notes a
// station kept with less than a minute to spare. Given a rolling stock, each leg between two
// timetabled stations is also run by the running-time model (running/leg_run.h): the time it
// takes, the margin that the timetable leaves over it, its phases and its speed curve.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/fastest_run.h"
#include "inspect/compiled_scenario.h"
#include "inspect/scenario_description.h"
#include "running/leg_run.h"
#include "running/rolling_stock.h"

namespace scenario {

struct timetable_row {
    std::string name;  // UTF-8
    std::int64_t position = 0;
    std::int64_t kilometre_metres = 0;      // progressive, from the kilometre references
    std::optional<std::int32_t> scheduled;  // seconds from midnight
    std::optional<double> bound;            // seconds from the last timetabled station
    std::optional<double> braking;
    std::optional<double> earliest;      // the bound's passing time, seconds from midnight
    std::optional<double> bound_margin;  // at a timetabled station
    std::optional<double> braking_margin;
    // With a rolling stock: the model's time from the last timetabled station, and at a
    // timetabled station the margin over it (up to the whole second, as the others).
    std::optional<double> model;
    std::optional<double> model_margin;
};

// A leg of the model's run: from a timetabled station to the next (or to the last station),
// the run or why there is none, and what the timetable allows for it.
struct model_leg {
    std::string from;  // UTF-8
    std::string to;
    std::int64_t from_m = 0;
    std::int64_t to_m = 0;
    std::optional<std::int32_t> allowed;  // seconds, when both ends are timetabled
    std::optional<leg_run> run;
    std::optional<leg_failure> failure;
    // The time allowed less the run's time up to the whole second, that margin as a share of the
    // run's time (per cent), and in minutes over each 100 km of the leg.
    std::optional<double> margin;
    std::optional<double> margin_percent() const;
    std::optional<double> margin_minutes_per_100_km() const;
};

// A leg between two stations that no run can time, and the first cell on it that stops it:
// one with a speed limit of 0 km/h (as every cell after the last speed-limit record that a
// compile read, when an error ended its reading), or one beyond the cells the series reach.
struct untimed_leg {
    std::string from;  // UTF-8
    std::string to;
    std::int64_t cell = 0;
    bool beyond_series = false;
};

struct timetable_description {
    std::optional<std::int32_t> start_clock;  // seconds from midnight
    train_rates rates;
    std::vector<timetable_row> rows;
    std::vector<untimed_leg> untimed_legs;
    // With a rolling stock only.
    std::optional<rolling_stock> stock;
    std::vector<model_leg> model_legs;
};

// The progressive kilometre at a position, in metres, as the driver's documents count it from
// the line's kilometre references; references left at 0, 0 say nothing.
std::int64_t progressive_kilometre_metres(const scenario_description& description,
                                          std::int64_t position);

// Without rates, only the bound: the rows' braking times and margins stay empty. Without a
// rolling stock, the model is not run.
timetable_description describe_timetable(const scenario_description& description,
                                         const std::optional<train_rates>& rates,
                                         const std::optional<rolling_stock>& stock = std::nullopt);

// A margin under the bound below this is noted in the summary.
inline constexpr double tight_margin_seconds = 60;

// "station at 2750 m (VALDORA RIFREDI): its time 13:32:00 leaves 40 s over the fastest run",
// for each timetabled station kept with less than a minute to spare.
std::vector<std::string> tight_timetable_notes(const scenario_description& description);

void print_timetable_text(std::ostream& out, const timetable_description& timetable,
                          const compiled_scenario_files& files);
void print_timetable_json(std::ostream& out, const timetable_description& timetable,
                          const compiled_scenario_files& files);

}  // namespace scenario
