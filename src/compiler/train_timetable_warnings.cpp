#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/run_speeds.h"
#include "compiler/timetable_runs.h"
#include "compiler/train_reading.h"
#include "format/item_meaning.h"
#include "format/time_units.h"
#include "running/leg_run.h"

// The timetable against the line: a run that starts after the train should leave the first
// station, and a station time that not even the bound (every metre at the speed in force,
// timetable_runs.h) can keep, or, given a rolling stock, that its run (running/leg_run.h)
// cannot keep. Both are told at the station record's time; they change nothing that is
// compiled.
namespace scenario {
namespace {

std::string duration_text(double seconds) {
    const long long whole = std::llround(whole_seconds_up(seconds));
    return std::to_string(whole / seconds_per_minute) + " min " +
           std::to_string(whole % seconds_per_minute) + " s";
}

// The record that a message is about, "the stazione record at 4500 m (PORTO)".
std::string station_name(const timed_station& station) {
    return keywords::stazione.the_phrase_at(station.position) + " (" + station.name + ")";
}

// Another station that the message speaks of, as a place on the line: "the station at 0 m
// (LAGO)".
std::string other_station(const timed_station& station) {
    return "the station at " + std::to_string(station.position) + " m (" + station.name + ")";
}

std::optional<std::int32_t> start_clock(const train_reading& reading) {
    if (reading.general_values[static_cast<std::size_t>(general_value::clock)].line == 0) {
        return std::nullopt;
    }
    // Fields that name no time of day are told as such where they are read.
    const voce& train = reading.record.voci[entry::train];
    return seconds_of_day(train.numero3, train.numero4, train.numero5);
}

// A start clock an hour or more before the first departure leaves the driver waiting for it;
// twelve hours or so before it, the clock was most likely written on a 12-hour dial.
void warn_about_early_clock(train_reading& reading, std::int32_t clock) {
    constexpr std::int32_t early = seconds_per_hour;
    constexpr std::int32_t half_day = 12 * seconds_per_hour;
    const timed_station& first = reading.timetable.front();
    const std::int32_t wait = first.seconds - clock;
    if (wait < early) {
        return;
    }
    std::string message =
        "the start clock " + clock_text(clock) + " is " + std::to_string(wait / seconds_per_hour) +
        " h " + std::to_string(wait % seconds_per_hour / seconds_per_minute) +
        " min before the first timetabled time, " + clock_text(first.seconds) + " at " +
        other_station(first) + ": the run begins that long before the train may leave";
    if (wait >= half_day && wait - half_day < early) {
        const std::int32_t meant = clock + half_day;
        message += "; the clock counts 24 hours: for " + clock_text(meant) + " write " +
                   std::to_string(meant / seconds_per_hour) + " " +
                   std::to_string(meant % seconds_per_hour / seconds_per_minute) + " " +
                   std::to_string(meant % seconds_per_minute);
    } else {
        message += "; set the orologio a few minutes before " + clock_text(first.seconds);
    }
    reading.cursor.warn_at(warning_code::clock_hours_early,
                           reading.general_values[static_cast<std::size_t>(general_value::clock)],
                           std::move(message));
    reading.errors.relate_latest(reading.cursor.point_at(first.time_place),
                                 "the first timetabled time");
}

void warn_about_clock(train_reading& reading) {
    const std::optional<std::int32_t> clock = start_clock(reading);
    if (!clock || reading.timetable.empty()) {
        return;
    }
    if (*clock <= reading.timetable.front().seconds) {
        warn_about_early_clock(reading, *clock);
        return;
    }
    const timed_station& first = reading.timetable.front();
    reading.cursor.warn_at(warning_code::clock_after_departure, first.time_place,
                           station_name(first) + ": its time " + clock_text(first.seconds) +
                               " is before the start clock " + clock_text(*clock) +
                               ": the run begins after the train should have left; set the "
                               "orologio to " +
                               clock_text(first.seconds) + " or earlier");
    reading.errors.relate_latest(
        reading.cursor.point_at(
            reading.general_values[static_cast<std::size_t>(general_value::clock)]),
        "the start clock");
}

// The cells of `values` that a run from `from` to `to` passes over, its tail from one train
// length behind the start.
std::vector<int> cells_under_run(const std::vector<int>& values, std::int64_t from, std::int64_t to,
                                 double length_m) {
    const auto first = static_cast<std::size_t>(
        std::max<std::int64_t>(0, from - static_cast<std::int64_t>(std::ceil(length_m))) /
        cell_metres);
    const auto last = static_cast<std::size_t>(to / cell_metres) + 1;
    if (first >= values.size()) {
        return {};
    }
    return {values.begin() + static_cast<std::ptrdiff_t>(first),
            values.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, values.size()))};
}

// The model's run of the compile's rolling stock from one station to a stop at the next, kept
// in the context for the editor's marks; taken from the memory of earlier compiles when the
// line under it has not changed.
std::optional<double> model_seconds(compile_context& context, const std::vector<int>& speeds,
                                    const std::vector<int>& gradients, const running_line& line,
                                    std::int64_t from, std::int64_t to) {
    const rolling_stock& stock = *context.options.stock;
    model_run_memory* memory = context.options.model_memory.get();
    model_run_memory::leg wanted;
    const model_run_memory::leg* kept = nullptr;
    if (memory != nullptr) {
        wanted = {from, to, cells_under_run(speeds, from, to, stock.length_m),
                  cells_under_run(gradients, from, to, stock.length_m), std::nullopt};
        kept = memory->find(wanted);
    }
    model_leg_time leg{from, to, std::nullopt};
    if (kept != nullptr) {
        leg.seconds = kept->seconds;
    } else {
        const leg_outcome outcome = run_leg(stock, line, static_cast<double>(from),
                                            static_cast<double>(to), {model_step_m});
        if (outcome.run) {
            leg.seconds = to_the_microsecond(outcome.run->seconds);
        }
    }
    if (memory != nullptr) {
        wanted.seconds = leg.seconds;
        memory->keep(std::move(wanted));
    }
    context.model_legs.push_back(leg);
    return leg.seconds;
}

void warn_about_leg_time(train_reading& reading, const timed_station& from, const timed_station& to,
                         double fastest, const std::string& run, std::string_view how) {
    const std::int32_t allowed = to.seconds - from.seconds;
    reading.cursor.warn_at(
        warning_code::time_cannot_be_kept, to.time_place,
        station_name(to) + ": the timetable allows " + duration_text(allowed) + " from " +
            clock_text(from.seconds) + " at " + other_station(from) + " to " +
            clock_text(to.seconds) + ", but " + run + " takes " + duration_text(fastest) +
            std::string(how) + "; give this station " +
            clock_text(static_cast<std::int32_t>(from.seconds + whole_seconds_up(fastest))) +
            " or later");
    reading.errors.relate_latest(reading.cursor.point_at(from.time_place),
                                 "the time that the run starts from");
}

}  // namespace

void warn_about_timetable(train_reading& reading) {
    warn_about_clock(reading);
    if (reading.timetable.size() < 2) {
        return;
    }
    const std::vector<int> speeds = speeds_in_force(reading.context);
    const std::shared_ptr<const rolling_stock> stock = reading.context.options.stock;
    const std::vector<int> gradients = stock ? gradients_of(reading.context) : std::vector<int>{};
    const std::optional<running_line> line =
        stock ? std::optional(running_line_of(speeds, gradients)) : std::nullopt;
    if (stock && reading.context.options.model_memory) {
        reading.context.options.model_memory->start_compile();
    }
    for (std::size_t n = 1; n < reading.timetable.size(); ++n) {
        const timed_station& from = reading.timetable[n - 1];
        const timed_station& to = reading.timetable[n];
        if (to.position <= from.position) {
            continue;  // stations out of order, told where they stand
        }
        const std::optional<double> model = line ? model_seconds(reading.context, speeds, gradients,
                                                                 *line, from.position, to.position)
                                                 : std::nullopt;
        const std::int32_t allowed = to.seconds - from.seconds;
        if (allowed < 0) {
            continue;  // times out of order, told where they stand
        }
        if (model) {
            if (*model > allowed) {
                warn_about_leg_time(reading, from, to, *model,
                                    "the run of the rolling stock \"" + stock->name + "\"", "");
            }
            continue;
        }
        // Without a rolling stock, or on a leg that its run cannot take (a climb too steep, a
        // descent it cannot brake on), the bound judges the time.
        const std::optional<double> fastest =
            run_seconds(speeds, from.position, to.position, std::nullopt);
        if (fastest && *fastest > allowed) {
            warn_about_leg_time(reading, from, to, *fastest, "the fastest run",
                                " even at the speed limit and slowdown speed of every cell without "
                                "accelerating");
        }
    }
}

}  // namespace scenario
