// The timetable against the fastest run: for each place along the line (a station, a change of
// the speed limit, a kilometre post), how long the fastest run takes to reach it from the last
// timetabled station before it, and, at a timetabled station, how much time the timetable
// leaves to spare. A timetabled station's time is the time the train leaves it (arrives, at
// the last one), so the time allowed between two stations includes the stop at the second:
// a timetable that the bound cannot keep cannot be kept with any stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/fastest_run.h"

namespace scenario {

// A place along the line, in order of position; `time` in seconds from midnight, 0 for a place
// without a timetabled time.
struct timetable_place {
    std::int64_t position = 0;
    std::int32_t time = 0;
};

struct place_timing {
    // The timetabled place that the run to this one starts from; none before the first.
    std::optional<std::size_t> leg_start;
    // Seconds from the leg's start: under the bound, and in the braking run that stops at the
    // next timetabled place (or at the last place).
    std::optional<double> bound;
    std::optional<double> braking;
    // At a timetabled place after the first whose time is later than the leg start's: the
    // time allowed less the run's time up to the whole second, under each model, so that a
    // place timed at `earliest` has a margin of 0.
    std::optional<double> bound_margin;
    std::optional<double> braking_margin;
    // When the leg that this place lies on cannot be timed: the first cell of the leg without a
    // speed in force (first_cell_without_speed).
    std::optional<std::size_t> cell_without_speed;

    // The earliest time that a timetable can give the place: the leg start's time plus
    // `bound`, up to the whole second. A written time equal to it can be kept.
    std::optional<double> earliest(const std::vector<timetable_place>& places) const;
};

// A run's seconds up to the next whole second: the one rounding of a run's time against a
// timetable, which gives its times in whole seconds. The run's times are kept to the
// microsecond (fastest_run.h), so a run of whole seconds is not raised to the next one.
double whole_seconds_up(double seconds);

// Without rates, the braking run is not run: `braking` and `braking_margin` stay empty.
std::vector<place_timing> time_places(const std::vector<int>& speeds,
                                      const std::vector<timetable_place>& places,
                                      const std::optional<train_rates>& rates);

}  // namespace scenario
