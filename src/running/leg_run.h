// The run of a train from rest at one timetabled station to a stop at the next, as fast as the
// train and the line allow: maximum effort up to the lower of the speed in force and the
// train's top speed, cruising there, and braking in time to meet every lower limit ahead and
// to stop at the end. A lower limit holds until the train's tail has passed it, so a train
// speeds up only when its last vehicle has left the lower limit behind.
//
// The run is integrated in distance: the leg is cut at every place where the speed in force
// or the gradient may change (each cell boundary, and each boundary again one train length on,
// where the tail passes it) and each stretch between two such places into steps of at most
// `step_m`. Within a step the force is taken as a straight line in v2 (Heun's method on the
// kinetic energy per kilogram), which is the exact motion under a constant force; where two
// curves cross within a step (the acceleration meeting the limit or the braking curve), the
// step is split at the crossing. Times follow from the exact kinematics of each piece.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "running/rolling_stock.h"

namespace scenario {

// The line as the run sees it: over each cell of `cell_m` metres, the speed in force (m/s; 0 or
// below for none) and the gradient (per mille, positive uphill; a cell beyond the list is
// level).
struct running_line {
    double cell_m = 50;
    std::vector<double> limit_m_s;
    std::vector<double> gradient_per_mille;
};

// The same line from speeds in km/h, as the compiled cells hold them.
running_line running_line_of(const std::vector<int>& speeds_kmh,
                             const std::vector<int>& gradients_per_mille);

enum class phase_kind { accelerate, cruise, brake };

// "accelerate", "cruise", "brake".
std::string_view phase_name(phase_kind kind);

// A stretch of the run under one regime: maximum effort (which on a steep climb may still lose
// speed), holding the speed in force, or braking. Positions in metres along the line, times in
// seconds from the leg's start.
struct run_phase {
    phase_kind kind = phase_kind::accelerate;
    double start_m = 0;
    double end_m = 0;
    double start_s = 0;
    double end_s = 0;
};

struct run_point {
    double position_m = 0;
    double time_s = 0;
    double speed_m_s = 0;
};

struct leg_run {
    double from_m = 0;
    double to_m = 0;
    double seconds = 0;
    std::vector<run_phase> phases;
    // The speed over the leg: a point at least every `curve_spacing_m`, at every phase boundary
    // and at both ends.
    std::vector<run_point> curve;
};

enum class leg_failure_kind {
    no_leg,        // `to_m` is not past `from_m`, or the train's values cannot run
    no_speed,      // a cell on the way has no speed in force or lies beyond the line
    stalls,        // the tractive effort cannot move the train on against the gradient
    cannot_brake,  // the brakes cannot slow the train on a descent this steep
};

struct leg_failure {
    leg_failure_kind kind = leg_failure_kind::no_leg;
    double position_m = 0;
    std::optional<std::size_t> cell;  // the cell without speed
};

struct run_settings {
    double step_m = 1;
    double curve_spacing_m = 10;
};

struct leg_outcome {
    std::optional<leg_run> run;
    std::optional<leg_failure> failure;
};

leg_outcome run_leg(const rolling_stock& train, const running_line& line, double from_m,
                    double to_m, const run_settings& settings = {});

// The time at which the run passes `position_m`, from its speed curve (between two points the
// acceleration is taken as constant); none outside the leg.
std::optional<double> passing_time(const leg_run& run, double position_m);

}  // namespace scenario
