// A train as the running-time model sees it: its mass and how much of it turns, its length,
// its top speed, the running resistance (a + b v + c v2, the Davis form), the tractive effort
// it can give at each speed and the way it brakes. Every value carries its unit in its name,
// as the rolling-stock file writes it.
#pragma once

#include <string>
#include <vector>

namespace scenario {

// Gravity, for the force that a gradient puts on the train.
inline constexpr double gravity_m_s2 = 9.81;

// Kilometres an hour in a metre a second.
inline constexpr double kmh_per_m_s = 3.6;

struct running_resistance {
    double a_N = 0;
    double b_N_per_m_s = 0;
    double c_N_per_m2_s2 = 0;
};

// A point of the tractive-effort curve: the force at the rim at this speed.
struct effort_point {
    double speed_m_s = 0;
    double force_N = 0;
};

// How the train brakes:
// - constant: the train slows at the deceleration given, whatever the gradient and the
//   resistance (the way a driver's braking tables are usually written);
// - plus_resistance: the brakes give this deceleration to the inertial mass, and the running
//   resistance and the gradient add to it (a climb brakes more, a descent less).
enum class braking_kind { constant, plus_resistance };

struct braking_model {
    braking_kind kind = braking_kind::constant;
    double deceleration_m_s2 = 0;
};

struct rolling_stock {
    std::string name;  // UTF-8
    double mass_kg = 0;
    // The inertial mass over the mass: the wheels, axles and motors that turn as the train
    // speeds up take their own share of the force.
    double rotating_mass_factor = 1;
    double length_m = 0;
    double max_speed_m_s = 0;
    running_resistance resistance;
    // Points in rising order of speed, linear between them and constant past the last (and
    // before the first).
    std::vector<effort_point> tractive_effort;
    braking_model braking;
};

// The tractive effort at `speed_m_s`, from the curve.
double tractive_effort_N(const rolling_stock& train, double speed_m_s);

// The running resistance at `speed_m_s` (a speed is never negative in a run).
double resistance_N(const rolling_stock& train, double speed_m_s);

// The force of a gradient along the track, positive uphill: m g i / 1000 with i in per mille,
// the slope itself standing for its sine (a railway's gradients are a few per cent at most).
double gradient_force_N(const rolling_stock& train, double per_mille);

double inertial_mass_kg(const rolling_stock& train);

}  // namespace scenario
