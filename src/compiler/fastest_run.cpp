/*
 * Turns the speed in force over each cell into times to reach each metre of a run. speeds_in_force
 * lowers the cell limits by the slowdowns. run_times first checks through first_cell_without_speed
 * that every cell on the way has a speed, then builds the times under the bound when no rates are
 * given, or else under the braking run. run_seconds takes the time at the last metre and rounds it
 * to the microsecond. The functions share no state, and each reads only its arguments.
 */
#include "compiler/fastest_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "format/scenario_record.h"

namespace scenario {
namespace {

// One metre per second is 3.6 km/h, so 72 km/h becomes 20 m/s.
constexpr double kmh_per_metre_per_second = 3.6;

double metres_per_second(int kmh) {
    return kmh / kmh_per_metre_per_second;
}

// Integer division truncates, which is a floor only for the non-negative metres the callers pass:
// with 50 m cells, metre 99 is in cell 1.
std::size_t cell_of_metre(std::int64_t metre) {
    return static_cast<std::size_t>(metre / cell_metres);
}

// Every cell from the one of `from` to the one of the last metre before `to` has a speed.
bool every_cell_has_speed(const std::vector<int>& speeds, std::int64_t from, std::int64_t to) {
    return from >= 0 && to >= from && !first_cell_without_speed(speeds, from, to);
}

// Each metre takes one over the speed of its cell, added to the time before it. With 72 km/h, that
// is 20 m/s and 0.05 s a metre, so 100 m take 5 s. The speeds must first pass
// every_cell_has_speed, since a speed of 0 would divide by zero here.
std::vector<double> bound_times(const std::vector<int>& speeds, std::int64_t from,
                                std::int64_t to) {
    std::vector<double> times(static_cast<std::size_t>(to - from + 1));
    for (std::int64_t metre = from; metre < to; ++metre) {
        const std::size_t i = static_cast<std::size_t>(metre - from);
        times[i + 1] = times[i] + 1.0 / metres_per_second(speeds[cell_of_metre(metre)]);
    }
    return times;
}

// The highest speed at every metre boundary: no more than the speed of the cells on either
// side, reachable from rest at `from` at the acceleration rate, and low enough to stop at `to`
// at the braking rate. Between two boundaries the rate is constant, so each metre takes twice
// its length over the sum of the speeds at its ends.
std::vector<double> braking_times(const std::vector<int>& speeds, std::int64_t from,
                                  std::int64_t to, const train_rates& rates) {
    const std::size_t count = static_cast<std::size_t>(to - from + 1);
    std::vector<double> top(count);
    // Only the inner boundaries get a limit, the lower of the two cells they join. top[0] and
    // top[count-1] stay 0, so the run starts and ends at rest.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const std::int64_t metre = from + static_cast<std::int64_t>(i);
        top[i] = metres_per_second(
            std::min(speeds[cell_of_metre(metre - 1)], speeds[cell_of_metre(metre)]));
    }
    for (std::size_t i = 1; i < count; ++i) {
        // Over one metre at constant acceleration, v squared equals u squared plus 2a.
        top[i] = std::min(top[i], std::sqrt(top[i - 1] * top[i - 1] + 2 * rates.acceleration));
    }
    // This counts i down from count-2 to 0 without wrapping the unsigned index. It does nothing
    // when count is 1.
    for (std::size_t i = count - 1; i-- > 0;) {
        top[i] = std::min(top[i], std::sqrt(top[i + 1] * top[i + 1] + 2 * rates.braking));
    }
    std::vector<double> times(count);
    for (std::size_t i = 1; i < count; ++i) {
        // Over one metre at a constant rate, the mean speed is (u+v)/2, so the metre takes 2/(u+v)
        // s.
        times[i] = times[i - 1] + 2.0 / (top[i - 1] + top[i]);
    }
    return times;
}

}  // namespace

std::optional<std::size_t> first_cell_without_speed(const std::vector<int>& speeds,
                                                    std::int64_t from, std::int64_t to) {
    if (from < 0 || to <= from) {
        return std::nullopt;
    }
    // The loop runs to the cell of metre to-1, because `to` itself is not run over. Any cell past
    // the end of `speeds` is reported as the one without speed.
    for (std::size_t cell = cell_of_metre(from); cell <= cell_of_metre(to - 1); ++cell) {
        if (cell >= speeds.size() || speeds[cell] <= 0) {
            return cell;
        }
    }
    return std::nullopt;
}

std::vector<int> speeds_in_force(std::vector<int> cell_limits,
                                 const std::vector<slowdown_stretch>& slowdowns) {
    // This return is needed because cell_limits.size() - 1 below would wrap on an empty vector.
    if (cell_limits.empty()) {
        return cell_limits;
    }
    for (const slowdown_stretch& slowdown : slowdowns) {
        if (slowdown.kmh <= 0 || slowdown.to <= slowdown.from || slowdown.to <= 0) {
            continue;
        }
        // A slowdown that starts before metre 0 is clipped to cell 0, and one that runs past the
        // grid is clipped to its last cell.
        const std::size_t first = cell_of_metre(std::max<std::int64_t>(slowdown.from, 0));
        const std::size_t last = std::min(cell_of_metre(slowdown.to - 1), cell_limits.size() - 1);
        for (std::size_t cell = first; cell <= last; ++cell) {
            cell_limits[cell] = std::min(cell_limits[cell], slowdown.kmh);
        }
    }
    return cell_limits;
}

std::optional<std::vector<double>> run_times(const std::vector<int>& speeds, std::int64_t from,
                                             std::int64_t to,
                                             const std::optional<train_rates>& rates) {
    if (!every_cell_has_speed(speeds, from, to)) {
        return std::nullopt;
    }
    if (!rates) {
        return bound_times(speeds, from, to);
    }
    // A rate of 0 or below would keep the speed at 0, so that run is refused.
    if (rates->acceleration <= 0 || rates->braking <= 0) {
        return std::nullopt;
    }
    return braking_times(speeds, from, to, *rates);
}

double to_the_microsecond(double seconds) {
    constexpr double microseconds_per_second = 1e6;
    return std::round(seconds * microseconds_per_second) / microseconds_per_second;
}

std::optional<double> run_seconds(const std::vector<int>& speeds, std::int64_t from,
                                  std::int64_t to, const std::optional<train_rates>& rates) {
    const std::optional<std::vector<double>> times = run_times(speeds, from, to, rates);
    if (!times) {
        return std::nullopt;
    }
    // The vector is never empty, since to >= from gives it to-from+1 entries. When from equals to,
    // back() is 0.
    return to_the_microsecond(times->back());
}

}  // namespace scenario
