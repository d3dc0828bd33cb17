// `inspect --timetable`: the timetable against the fastest run as a table for people and as
// JSON for scripts, with the same content.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "format/item_meaning.h"
#include "format/scenario_record.h"
#include "format/time_units.h"
#include "inspect/author_json.h"
#include "inspect/timetable_description.h"
#include "inspect/view_text.h"

namespace scenario {
namespace {

// "4:50", "-1:05": minutes and seconds, rounded to the second.
std::string duration_text(const std::optional<double>& seconds) {
    if (!seconds) {
        return "";
    }
    const long long whole = std::llround(*seconds);
    const long long magnitude = whole < 0 ? -whole : whole;
    return format_text("%s%lld:%02lld", whole < 0 ? "-" : "", magnitude / seconds_per_minute,
                       magnitude % seconds_per_minute);
}

// A row of the table, without the blanks of its empty columns at the end.
void write_row(std::ostream& out, std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    out << row << '\n';
}

std::string kilometre_text(std::int64_t metres) {
    return format_text("%s%lld.%03lld", metres < 0 ? "-" : "", std::llabs(metres) / 1000,
                       std::llabs(metres) % 1000);
}

// The characters of a UTF-8 text as a terminal sets them out, one a code point: the names come
// from Windows-1252, which has no wide or combining characters.
std::size_t characters_of(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

// The text followed by blanks up to `width` characters.
std::string padded(std::string_view utf8, std::size_t width) {
    std::string text(utf8);
    text.append(width - std::min(width, characters_of(utf8)), ' ');
    return text;
}

author_json optional_json(const std::optional<double>& value) {
    if (!value) {
        return nullptr;
    }
    return std::round(*value * 10) / 10;
}

// Metres and seconds of the model's phases and curve, to the centimetre and the hundredth.
double hundredths(double value) {
    return std::round(value * 100) / 100;
}

// "stalls at 4321 m": why the model has no run over a leg.
std::string failure_text(const leg_failure& failure) {
    const long long metre = std::llround(failure.position_m);
    switch (failure.kind) {
        case leg_failure_kind::no_leg:
            return "the train's values cannot run it";
        case leg_failure_kind::no_speed:
            return format_text("cell %lld (%lld m) has no speed in force",
                               static_cast<long long>(failure.cell.value_or(0)), metre);
        case leg_failure_kind::stalls:
            return format_text(
                "the train stalls at %lld m, its effort below the resistance and "
                "the climb",
                metre);
        case leg_failure_kind::cannot_brake:
            return format_text("the brakes cannot hold the train on the descent at %lld m", metre);
    }
    return "";
}

std::string_view braking_kind_name(braking_kind kind) {
    return kind == braking_kind::constant ? "constant" : "plus_resistance";
}

void print_model_text(std::ostream& out, const timetable_description& timetable,
                      std::size_t name_width) {
    const rolling_stock& stock = *timetable.stock;
    out << "\n  model run of the rolling stock " << stock.name << '\n';
    out << format_text(
        "    %.0f t, %.1f m, up to %.0f km/h, braking at %g m/s2 (%s): from rest at each\n"
        "    timetabled station to a stop at the next, at maximum effort up to the speed in force\n"
        "    under the whole train\n",
        stock.mass_kg / 1000, stock.length_m, stock.max_speed_m_s * kmh_per_m_s,
        stock.braking.deceleration_m_s2,
        std::string(braking_kind_name(stock.braking.kind)).c_str());
    out << "  a margin is the time allowed less the model's run up to the whole second, also as a "
           "share\n  of the run and in minutes over each 100 km of the leg\n\n";
    write_row(out, "  " + padded("from", name_width) + " " + padded("to", name_width) +
                       format_text(" %11s %8s %10s %8s %8s %10s", "length", "allowed", "model run",
                                   "margin", "margin", "margin"));
    write_row(out,
              "  " + padded("", name_width) + " " + padded("", name_width) +
                  format_text(" %11s %8s %10s %8s %8s %10s", "", "", "", "", "%", "min/100km"));
    for (const model_leg& leg : timetable.model_legs) {
        const std::optional<double> percent = leg.margin_percent();
        const std::optional<double> per_100_km = leg.margin_minutes_per_100_km();
        write_row(out, "  " + padded(leg.from, name_width) + " " + padded(leg.to, name_width) +
                           format_text(" %8s km %8s %10s %8s %8s %10s",
                                       kilometre_text(leg.to_m - leg.from_m).c_str(),
                                       leg.allowed ? duration_text(*leg.allowed).c_str() : "",
                                       leg.run ? duration_text(leg.run->seconds).c_str() : "",
                                       duration_text(leg.margin).c_str(),
                                       percent ? format_text("%.1f", *percent).c_str() : "",
                                       per_100_km ? format_text("%.1f", *per_100_km).c_str() : ""));
    }
    for (const model_leg& leg : timetable.model_legs) {
        if (leg.failure) {
            out << "  no model run from " << leg.from << " to " << leg.to << ": "
                << failure_text(*leg.failure) << '\n';
        }
    }
}

void add_model_json(author_json& json, const timetable_description& timetable) {
    const rolling_stock& stock = *timetable.stock;
    json["rolling_stock"] = {
        {"name", stock.name},
        {"mass_kg", stock.mass_kg},
        {"length_m", stock.length_m},
        {"max_speed_m_s", stock.max_speed_m_s},
        {"braking",
         {{"kind", braking_kind_name(stock.braking.kind)},
          {"deceleration_m_s2", stock.braking.deceleration_m_s2}}},
    };
    author_json legs = author_json::array();
    author_json phases = author_json::array();
    // The curve in three lists of one value a point, which a long line keeps short.
    author_json positions = author_json::array();
    author_json times = author_json::array();
    author_json speeds = author_json::array();
    for (const model_leg& leg : timetable.model_legs) {
        legs.push_back({
            {"from", leg.from},
            {"to", leg.to},
            {"from_m", leg.from_m},
            {"to_m", leg.to_m},
            {"allowed_s", leg.allowed ? author_json(*leg.allowed) : nullptr},
            {"model_s", leg.run ? optional_json(leg.run->seconds) : nullptr},
            {"margin_s", optional_json(leg.margin)},
            {"margin_percent", optional_json(leg.margin_percent())},
            {"margin_min_per_100_km", optional_json(leg.margin_minutes_per_100_km())},
            {"failure", leg.failure ? author_json(failure_text(*leg.failure)) : nullptr},
        });
        if (!leg.run) {
            continue;
        }
        for (const run_phase& phase : leg.run->phases) {
            phases.push_back({{"kind", phase_name(phase.kind)},
                              {"start_m", hundredths(phase.start_m)},
                              {"end_m", hundredths(phase.end_m)},
                              {"start_s", hundredths(phase.start_s)},
                              {"end_s", hundredths(phase.end_s)}});
        }
        for (const run_point& point : leg.run->curve) {
            positions.push_back(hundredths(point.position_m));
            times.push_back(hundredths(point.time_s));
            speeds.push_back(hundredths(point.speed_m_s));
        }
    }
    json["model_legs"] = std::move(legs);
    json["phases"] = std::move(phases);
    json["speed_curve"] = {{"position_m", std::move(positions)},
                           {"time_s", std::move(times)},
                           {"speed_m_s", std::move(speeds)}};
}

}  // namespace

void print_timetable_text(std::ostream& out, const timetable_description& timetable,
                          const compiled_scenario_files& files) {
    out << "timetable of " << files.items << " against the fastest run\n";
    out << "  start clock "
        << (timetable.start_clock ? clock_text(*timetable.start_clock) : "not a time of day")
        << '\n';
    out << "  bound: every metre at the speed limit and slowdown speed in force, no "
           "acceleration\n";
    out << format_text(
        "  braking run: from rest, accelerating at %.2f m/s2 and braking at %.2f m/s2 "
        "to a stop at each timetabled station\n",
        timetable.rates.acceleration, timetable.rates.braking);
    out << "  times are from the last timetabled station; a margin is the time allowed less the "
           "run's\n\n";
    // The station column is as wide as the longest name, so that a long one keeps the other
    // columns in line.
    std::size_t name_width = 24;
    for (const timetable_row& row : timetable.rows) {
        name_width = std::max(name_width, characters_of(row.name));
    }
    write_row(out,
              "  " + padded("station", name_width) +
                  format_text(" %9s %9s %10s %10s %8s %8s %8s %8s", "position", "km", "scheduled",
                              "earliest", "bound", "braking", "margin", "margin"));
    write_row(out, "  " + padded("", name_width) +
                       format_text(" %9s %9s %10s %10s %8s %8s %8s %8s", "", "", "", "(bound)",
                                   "run", "run", "bound", "braking"));
    for (const timetable_row& row : timetable.rows) {
        write_row(
            out,
            "  " + padded(row.name, name_width) +
                format_text(
                    " %7lld m %9s %10s %10s %8s %8s %8s %8s", static_cast<long long>(row.position),
                    kilometre_text(row.kilometre_metres).c_str(),
                    row.scheduled ? clock_text(*row.scheduled).c_str() : "",
                    row.earliest ? clock_text(static_cast<std::int32_t>(*row.earliest)).c_str()
                                 : "",
                    duration_text(row.bound).c_str(), duration_text(row.braking).c_str(),
                    duration_text(row.bound_margin).c_str(),
                    duration_text(row.braking_margin).c_str()));
    }
    if (!timetable.untimed_legs.empty()) {
        out << '\n';
    }
    for (const untimed_leg& leg : timetable.untimed_legs) {
        out << "  no run from " << leg.from << " to " << leg.to << ": cell " << leg.cell << " ("
            << leg.cell * cell_metres << " m) "
            << (leg.beyond_series ? "lies beyond the cells that the speed limits reach"
                                  : "has a speed limit of 0 km/h")
            << '\n';
    }
    if (timetable.stock) {
        print_model_text(out, timetable, name_width);
    }
}

void print_timetable_json(std::ostream& out, const timetable_description& timetable,
                          const compiled_scenario_files& files) {
    author_json json = author_json::object();
    json["files"] = {{"items", files.items}, {"grid", files.grid}};
    json["start_clock"] =
        timetable.start_clock ? author_json(clock_text(*timetable.start_clock)) : nullptr;
    json["rates"] = {{"acceleration_m_s2", timetable.rates.acceleration},
                     {"braking_m_s2", timetable.rates.braking}};
    author_json stations = author_json::array();
    for (const timetable_row& row : timetable.rows) {
        stations.push_back({
            {"nome", row.name},
            {"position_m", row.position},
            {"progressive_m", row.kilometre_metres},
            {"scheduled", row.scheduled ? author_json(clock_text(*row.scheduled)) : nullptr},
            {"scheduled_s", row.scheduled ? author_json(*row.scheduled) : nullptr},
            {"earliest_s", optional_json(row.earliest)},
            {"bound_s", optional_json(row.bound)},
            {"braking_s", optional_json(row.braking)},
            {"bound_margin_s", optional_json(row.bound_margin)},
            {"braking_margin_s", optional_json(row.braking_margin)},
        });
        if (timetable.stock) {
            stations.back()["model_s"] = optional_json(row.model);
            stations.back()["model_margin_s"] = optional_json(row.model_margin);
        }
    }
    json["stations"] = std::move(stations);
    author_json legs = author_json::array();
    for (const untimed_leg& leg : timetable.untimed_legs) {
        legs.push_back({{"from", leg.from},
                        {"to", leg.to},
                        {"cell", leg.cell},
                        {"position_m", leg.cell * cell_metres},
                        {"beyond_series", leg.beyond_series}});
    }
    json["untimed_legs"] = std::move(legs);
    if (timetable.stock) {
        add_model_json(json, timetable);
    }
    out << json.dump(2) << '\n';
}

}  // namespace scenario
