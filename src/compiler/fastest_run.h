// How fast a train can run between two places of the line, for the timetable check, the
// timetable view and the driver's documents. The line is given as the speed in force over each
// 50 m cell: the speed limit of the cell, lowered wherever a slowdown reaches into it.
//
// Two models of the run:
// - the bound: the train runs every metre at the speed in force there, with no acceleration
//   and no braking. No train can beat it, so a timetable that it cannot keep cannot be kept.
// - the braking run: the train starts from rest, accelerates and brakes at fixed rates, never
//   exceeds the speed in force and stops at the end: a closer estimate of a real run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace scenario {

// A slowdown's stretch: from `from` to `to` metres, at `kmh`.
struct slowdown_stretch {
    std::int64_t from = 0;
    std::int64_t to = 0;
    int kmh = 0;
};

// The speed limits of the cells, each lowered to the speed of every slowdown that covers a
// part of it. A slowdown of speed 0 or below, or without length, lowers nothing.
std::vector<int> speeds_in_force(std::vector<int> cell_limits,
                                 const std::vector<slowdown_stretch>& slowdowns);

// The first cell from the one of `from` to the one of the last metre before `to` that has no
// speed (0 or below) or lies beyond the cells given: where a run between the two cannot be
// timed. None when every cell has a speed, or when `to` is not past `from`.
std::optional<std::size_t> first_cell_without_speed(const std::vector<int>& speeds,
                                                    std::int64_t from, std::int64_t to);

// The rates of the braking run, in metres per second per second.
struct train_rates {
    double acceleration = 0.3;
    double braking = 0.5;
};

// The seconds taken to reach each metre from `from` up to `to` (index 0 is `from`, 0 s):
// under the bound when `rates` is empty, else the braking run. Nothing when `to` < `from`,
// when a cell on the way has no speed (0 or below) or lies beyond the cells given.
std::optional<std::vector<double>> run_times(const std::vector<int>& speeds, std::int64_t from,
                                             std::int64_t to,
                                             const std::optional<train_rates>& rates);

// A run's time as it is read out, kept to the microsecond. A metre's time is a fraction that no
// double holds exactly, so a run summed metre by metre drifts from its true time, by far less
// than a microsecond but it drifts: 1500 m at 60 km/h and 2500 m at 100 km/h come to a hair
// over 180 s, and a timetable that allows exactly 180 s would be told it cannot be kept.
double to_the_microsecond(double seconds);

// The time of the whole run, under the bound or the braking run, to the microsecond.
std::optional<double> run_seconds(const std::vector<int>& speeds, std::int64_t from,
                                  std::int64_t to, const std::optional<train_rates>& rates);

}  // namespace scenario
