#include "running/leg_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace scenario {
namespace {

// The run is reckoned in kinetic energy per kilogram, e = v2 / 2: under a constant force it
// changes in a straight line with distance, and it has no trouble at rest.
double energy_of(double speed_m_s) {
    return speed_m_s * speed_m_s / 2;
}

double speed_of(double energy) {
    return energy > 0 ? std::sqrt(2 * energy) : 0;
}

// The line around the leg: the speed in force under the whole train and the mean gradient
// under it (the train as a uniform strip of mass over its length).
class line_under_train {
  public:
    line_under_train(const running_line& line, double length_m) : line_(line), length_m_(length_m) {
        climbed_.resize(line.gradient_per_mille.size() + 1);
        for (std::size_t cell = 0; cell < line.gradient_per_mille.size(); ++cell) {
            climbed_[cell + 1] = climbed_[cell] + line.gradient_per_mille[cell] * line.cell_m;
        }
    }

    double mean_gradient(double front_m) const {
        const double tail_m = std::max(0.0, front_m - length_m_);
        constexpr double shortest_train_m = 1e-6;
        if (front_m - tail_m < shortest_train_m) {
            return gradient_of_cell(cell_of(front_m));
        }
        return (climbed_to(front_m) - climbed_to(tail_m)) / (front_m - tail_m);
    }

    std::size_t cell_of(double position_m) const {
        return static_cast<std::size_t>(std::max(0.0, std::floor(position_m / line_.cell_m)));
    }

    double cell_start(std::size_t cell) const { return static_cast<double>(cell) * line_.cell_m; }

    std::size_t cell_count() const { return line_.limit_m_s.size(); }

    double limit(std::size_t cell) const { return line_.limit_m_s[cell]; }

  private:
    double gradient_of_cell(std::size_t cell) const {
        return cell < line_.gradient_per_mille.size() ? line_.gradient_per_mille[cell] : 0;
    }

    // The integral of the gradient from 0 to `position_m`, in per mille metres.
    double climbed_to(double position_m) const {
        const std::size_t cell = std::min(cell_of(position_m), climbed_.size() - 1);
        return climbed_[cell] + (position_m - cell_start(cell)) * gradient_of_cell(cell);
    }

    const running_line& line_;
    double length_m_;
    std::vector<double> climbed_;
};

// The points at which the leg is cut, and over each step between two of them the highest
// speed allowed (the speed in force under the whole train, and the train's top speed), as
// energy per kilogram.
struct leg_grid {
    std::vector<double> points_m;
    std::vector<double> ceiling;
};

// Where the highest speed allowed may change: every cell boundary, and every cell boundary
// again where the tail passes it.
std::vector<double> change_points(const line_under_train& line, double length_m, double from_m,
                                  double to_m) {
    std::vector<double> points{from_m, to_m};
    for (double offset : {0.0, length_m}) {
        for (std::size_t cell = line.cell_of(std::max(0.0, from_m - offset));
             line.cell_start(cell) + offset < to_m; ++cell) {
            const double point = line.cell_start(cell) + offset;
            if (point > from_m) {
                points.push_back(point);
            }
        }
    }
    std::sort(points.begin(), points.end());
    constexpr double same_point_m = 1e-9;
    points.erase(std::unique(points.begin(), points.end(),
                             [](double a, double b) { return b - a < same_point_m; }),
                 points.end());
    return points;
}

// The highest speed allowed with the front at `front_m`: the lowest speed in force over the
// cells under the train, and the train's top speed. A cell behind the leg's start without a
// speed is passed over (the train stands on it only at the start); one on the way is not.
std::optional<double> ceiling_at(const line_under_train& line, const rolling_stock& train,
                                 double front_m, double from_m, leg_failure& failure) {
    double ceiling = train.max_speed_m_s;
    const std::size_t last = line.cell_of(front_m);
    for (std::size_t cell = line.cell_of(std::max(0.0, front_m - train.length_m)); cell <= last;
         ++cell) {
        const bool on_the_way = line.cell_start(cell + 1) > from_m;
        if (cell >= line.cell_count() || line.limit(cell) <= 0) {
            if (on_the_way) {
                failure = {leg_failure_kind::no_speed, line.cell_start(cell), cell};
                return std::nullopt;
            }
            continue;
        }
        ceiling = std::min(ceiling, line.limit(cell));
    }
    return ceiling;
}

std::optional<leg_grid> grid_of(const line_under_train& line, const rolling_stock& train,
                                double from_m, double to_m, double step_m, leg_failure& failure) {
    const std::vector<double> changes = change_points(line, train.length_m, from_m, to_m);
    leg_grid grid;
    grid.points_m.push_back(from_m);
    for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
        const double start = changes[i];
        const double end = changes[i + 1];
        const std::optional<double> ceiling =
            ceiling_at(line, train, (start + end) / 2, from_m, failure);
        if (!ceiling) {
            return std::nullopt;
        }
        const auto steps =
            static_cast<std::int64_t>(std::max(1.0, std::ceil((end - start) / step_m)));
        for (std::int64_t step = 1; step <= steps; ++step) {
            grid.points_m.push_back(step == steps
                                        ? end
                                        : start + (end - start) * static_cast<double>(step) /
                                                      static_cast<double>(steps));
            grid.ceiling.push_back(energy_of(*ceiling));
        }
    }
    return grid;
}

class train_forces {
  public:
    train_forces(const rolling_stock& train, const line_under_train& line)
        : train_(train), line_(line), inertial_mass_kg_(inertial_mass_kg(train)) {}

    // The acceleration at maximum effort.
    double acceleration(double speed_m_s, double position_m) const {
        return (tractive_effort_N(train_, speed_m_s) - resistance_N(train_, speed_m_s) -
                gradient_force_N(train_, line_.mean_gradient(position_m))) /
               inertial_mass_kg_;
    }

    // The deceleration at full service braking, positive when the train slows.
    double deceleration(double speed_m_s, double position_m) const {
        const braking_model& braking = train_.braking;
        if (braking.kind == braking_kind::constant) {
            return braking.deceleration_m_s2;
        }
        return braking.deceleration_m_s2 +
               (resistance_N(train_, speed_m_s) +
                gradient_force_N(train_, line_.mean_gradient(position_m))) /
                   inertial_mass_kg_;
    }

  private:
    const rolling_stock& train_;
    const line_under_train& line_;
    double inertial_mass_kg_;
};

// The braking curve, backwards from the stop at the leg's end: at each point, the highest
// energy from which the train can still meet every lower limit ahead and stop (`reachable`,
// not above the ceilings on either side), and the same before that cap (`braking`), which
// the step before it reads to find where braking starts.
struct braking_curve {
    std::vector<double> reachable;
    std::vector<double> braking;
};

std::optional<braking_curve> brake_backwards(const leg_grid& grid, const train_forces& forces,
                                             leg_failure& failure) {
    const std::size_t count = grid.points_m.size();
    braking_curve curve;
    curve.reachable.assign(count, 0);
    curve.braking.assign(count, 0);
    for (std::size_t i = count - 1; i-- > 0;) {
        const double x0 = grid.points_m[i];
        const double x1 = grid.points_m[i + 1];
        const double dx = x1 - x0;
        const double e1 = curve.reachable[i + 1];
        const double k1 = forces.deceleration(speed_of(e1), x1);
        const double k2 = forces.deceleration(speed_of(e1 + k1 * dx), x0);
        const double e0 = e1 + dx * (k1 + k2) / 2;
        if (e0 < 0) {
            // Even with full brakes the train gathers speed here faster than it can lose it.
            failure = {leg_failure_kind::cannot_brake, x0, std::nullopt};
            return std::nullopt;
        }
        curve.braking[i] = e0;
        double cap = grid.ceiling[i];
        if (i > 0) {
            cap = std::min(cap, grid.ceiling[i - 1]);
        }
        curve.reachable[i] = std::min(e0, cap);
    }
    return curve;
}

// Where two straight lines over a step (values at its start and end) cross strictly within
// it, as a share of the step.
std::optional<double> crossing(double p0, double p1, double q0, double q1) {
    const double start = p0 - q0;
    const double end = p1 - q1;
    if ((start < 0 && end > 0) || (start > 0 && end < 0)) {
        return start / (start - end);
    }
    return std::nullopt;
}

// The three curves within one step, as energy per kilogram at its start and end: maximum
// effort from where the train is, the ceiling, and the braking curve. The train follows the
// lowest; which one that is names the phase.
struct step_curves {
    std::array<double, 2> effort;
    double ceiling;
    std::array<double, 2> braking;

    double at(double share, const std::array<double, 2>& line) const {
        return line[0] + share * (line[1] - line[0]);
    }

    double lowest(double share) const {
        return std::min({at(share, effort), ceiling, at(share, braking)});
    }

    phase_kind regime(double share) const {
        const double effort_here = at(share, effort);
        const double braking_here = at(share, braking);
        const double tolerance = 1e-12 * (1 + ceiling);
        if (effort_here < std::min(ceiling, braking_here) - tolerance) {
            return phase_kind::accelerate;
        }
        return braking_here < ceiling - tolerance ? phase_kind::brake : phase_kind::cruise;
    }

    // The shares at which the lowest curve may change, from 0 to 1, in rising order: at most
    // the three crossings of the three curves between the two ends.
    struct step_cuts {
        std::array<double, 5> shares{};
        std::size_t count = 0;
    };

    step_cuts cuts() const {
        step_cuts cuts;
        cuts.shares[cuts.count++] = 0;
        for (const std::optional<double>& share :
             {crossing(effort[0], effort[1], ceiling, ceiling),
              crossing(effort[0], effort[1], braking[0], braking[1]),
              crossing(ceiling, ceiling, braking[0], braking[1])}) {
            if (share) {
                cuts.shares[cuts.count++] = *share;
            }
        }
        cuts.shares[cuts.count++] = 1;
        // Five shares at most: an insertion sort.
        for (std::size_t i = 1; i < cuts.count; ++i) {
            for (std::size_t j = i; j > 0 && cuts.shares[j] < cuts.shares[j - 1]; --j) {
                std::swap(cuts.shares[j], cuts.shares[j - 1]);
            }
        }
        return cuts;
    }
};

// Adds the pieces of the run one after the other: the time of each from its end speeds (a
// straight line in v2 is a constant acceleration, over which a piece of length d takes
// 2 d / (v0 + v1)), the phases and the points of the speed curve.
class run_recorder {
  public:
    run_recorder(leg_run& run, double spacing_m) : run_(run), spacing_m_(spacing_m) {
        run_.curve.push_back({run.from_m, 0, 0});
    }

    bool add(phase_kind kind, double x0, double x1, double e0, double e1) {
        const double v0 = speed_of(e0);
        const double v1 = speed_of(e1);
        if (x1 <= x0) {
            return true;
        }
        if (v0 + v1 <= 0) {
            return false;
        }
        const double seconds = 2 * (x1 - x0) / (v0 + v1);
        if (run_.phases.empty() || run_.phases.back().kind != kind) {
            if (run_.curve.back().position_m < x0) {
                run_.curve.push_back({x0, time_s_, v0});
            }
            run_.phases.push_back({kind, x0, x1, time_s_, time_s_ + seconds});
        } else {
            run_.phases.back().end_m = x1;
            run_.phases.back().end_s = time_s_ + seconds;
        }
        time_s_ += seconds;
        if (x1 - run_.curve.back().position_m >= spacing_m_ || x1 >= run_.to_m) {
            run_.curve.push_back({x1, time_s_, v1});
        }
        return true;
    }

    double time_s() const { return time_s_; }

  private:
    leg_run& run_;
    double spacing_m_;
    double time_s_ = 0;
};

bool runs_at_all(const rolling_stock& train, double from_m, double to_m,
                 const run_settings& settings) {
    return to_m > from_m && from_m >= 0 && train.mass_kg > 0 && train.rotating_mass_factor > 0 &&
           train.max_speed_m_s > 0 && train.length_m >= 0 && train.braking.deceleration_m_s2 > 0 &&
           settings.step_m > 0;
}

}  // namespace

running_line running_line_of(const std::vector<int>& speeds_kmh,
                             const std::vector<int>& gradients_per_mille) {
    running_line line;
    line.limit_m_s.reserve(speeds_kmh.size());
    for (int kmh : speeds_kmh) {
        line.limit_m_s.push_back(kmh / kmh_per_m_s);
    }
    line.gradient_per_mille.assign(gradients_per_mille.begin(), gradients_per_mille.end());
    return line;
}

std::string_view phase_name(phase_kind kind) {
    switch (kind) {
        case phase_kind::accelerate:
            return "accelerate";
        case phase_kind::cruise:
            return "cruise";
        case phase_kind::brake:
            return "brake";
    }
    return "";
}

leg_outcome run_leg(const rolling_stock& train, const running_line& line, double from_m,
                    double to_m, const run_settings& settings) {
    leg_failure failure{leg_failure_kind::no_leg, from_m, std::nullopt};
    if (!runs_at_all(train, from_m, to_m, settings) || line.cell_m <= 0) {
        return {std::nullopt, failure};
    }
    const line_under_train under(line, train.length_m);
    const std::optional<leg_grid> grid =
        grid_of(under, train, from_m, to_m, settings.step_m, failure);
    if (!grid) {
        return {std::nullopt, failure};
    }
    const train_forces forces(train, under);
    const std::optional<braking_curve> braking = brake_backwards(*grid, forces, failure);
    if (!braking) {
        return {std::nullopt, failure};
    }
    leg_run run;
    run.from_m = from_m;
    run.to_m = to_m;
    run_recorder recorder(run, settings.curve_spacing_m);
    double energy = 0;
    for (std::size_t i = 0; i + 1 < grid->points_m.size(); ++i) {
        const double x0 = grid->points_m[i];
        const double x1 = grid->points_m[i + 1];
        const double dx = x1 - x0;
        const double k1 = forces.acceleration(speed_of(energy), x0);
        const double k2 = forces.acceleration(speed_of(std::max(0.0, energy + k1 * dx)), x1);
        const step_curves step{{energy, energy + dx * (k1 + k2) / 2},
                               grid->ceiling[i],
                               {braking->braking[i], braking->reachable[i + 1]}};
        const step_curves::step_cuts cuts = step.cuts();
        for (std::size_t piece = 0; piece + 1 < cuts.count; ++piece) {
            const double start = cuts.shares[piece];
            const double end = cuts.shares[piece + 1];
            const phase_kind kind = step.regime((start + end) / 2);
            const double e1 = step.lowest(end);
            const bool stalled =
                kind == phase_kind::accelerate && e1 <= 0 && i + 2 < grid->points_m.size();
            if (stalled ||
                !recorder.add(kind, x0 + start * dx, x0 + end * dx, step.lowest(start), e1)) {
                return {std::nullopt, leg_failure{leg_failure_kind::stalls, x0, std::nullopt}};
            }
        }
        energy = step.lowest(1);
    }
    run.seconds = recorder.time_s();
    return {std::move(run), std::nullopt};
}

std::optional<double> passing_time(const leg_run& run, double position_m) {
    if (run.curve.empty() || position_m < run.from_m || position_m > run.to_m) {
        return std::nullopt;
    }
    const auto after = std::lower_bound(
        run.curve.begin(), run.curve.end(), position_m,
        [](const run_point& point, double position) { return point.position_m < position; });
    if (after == run.curve.end()) {
        return run.curve.back().time_s;
    }
    if (after == run.curve.begin() || after->position_m == position_m) {
        return after->time_s;
    }
    const run_point& before = *(after - 1);
    const double share = (position_m - before.position_m) / (after->position_m - before.position_m);
    const double speed =
        speed_of(energy_of(before.speed_m_s) +
                 share * (energy_of(after->speed_m_s) - energy_of(before.speed_m_s)));
    return before.time_s + 2 * (position_m - before.position_m) / (before.speed_m_s + speed);
}

}  // namespace scenario
