#include "running/rolling_stock.h"

#include <algorithm>

namespace scenario {

double tractive_effort_N(const rolling_stock& train, double speed_m_s) {
    const std::vector<effort_point>& curve = train.tractive_effort;
    if (curve.empty()) {
        return 0;
    }
    if (speed_m_s <= curve.front().speed_m_s) {
        return curve.front().force_N;
    }
    if (speed_m_s >= curve.back().speed_m_s) {
        return curve.back().force_N;
    }
    const auto above = std::upper_bound(
        curve.begin(), curve.end(), speed_m_s,
        [](double speed, const effort_point& point) { return speed < point.speed_m_s; });
    const effort_point& high = *above;
    const effort_point& low = *(above - 1);
    const double span = high.speed_m_s - low.speed_m_s;
    if (span <= 0) {
        return high.force_N;
    }
    const double share = (speed_m_s - low.speed_m_s) / span;
    return low.force_N + share * (high.force_N - low.force_N);
}

double resistance_N(const rolling_stock& train, double speed_m_s) {
    const running_resistance& r = train.resistance;
    return r.a_N + r.b_N_per_m_s * speed_m_s + r.c_N_per_m2_s2 * speed_m_s * speed_m_s;
}

double gradient_force_N(const rolling_stock& train, double per_mille) {
    constexpr double per_mille_per_unit = 1000;
    return train.mass_kg * gravity_m_s2 * per_mille / per_mille_per_unit;
}

double inertial_mass_kg(const rolling_stock& train) {
    return train.mass_kg * train.rotating_mass_factor;
}

}  // namespace scenario
