#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "compiler/timetable_runs.h"
#include "documents/fixed_columns.h"
#include "documents/generated_documents.h"
#include "format/time_units.h"
#include "running/leg_run.h"

// The train sheet from a scenario's data. The header and the head of the timetable are the
// built-in sheet's, with the train, its first and last station, the highest speed limit and
// the values of the boxes put in; the rows follow the built-in columns: Vel. Lim. 5, Vel. Marc.
// 5, Progr Km 10, No Rs 5, Localita' di Servizio 28, Orario 16, Rec 5.
namespace scenario {
namespace {

constexpr std::size_t speed_width = 5;
constexpr std::size_t sheet_kilometre_width = 10;
constexpr std::size_t place_width = 28;
constexpr std::size_t time_width = 16;
constexpr std::size_t rec_width = 5;
constexpr std::size_t left_box_width = classification_box_width;
constexpr std::size_t centre_area_width = 46;
constexpr std::size_t right_box_width = 14;

const std::string rule =
    " |_____|_____|__________|_____|____________________________|________________|_____|";

struct sheet_row {
    std::int64_t position = 0;
    std::string place;
    std::int32_t time = 0;
};

std::vector<sheet_row> rows_of(const document_model& model) {
    std::vector<sheet_row> rows;
    rows.reserve(model.stations.size());
    for (const document_station& station : model.stations) {
        rows.push_back({station.position, station.name, station.time});
    }
    const auto has_row_at = [&](std::int64_t position) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const sheet_row& row) { return row.position == position; });
    };
    for (const document_speed_change& change : model.speed_changes) {
        if (!has_row_at(change.position)) {
            const std::int64_t km = progressive_metres(model.references, change.position);
            rows.push_back({change.position, "Km " + kilometre_text(km), 0});
        }
    }
    for (const document_reference& reference : model.references) {
        if (!has_row_at(reference.position)) {
            rows.push_back(
                {reference.position, "Cippo chilometro " + kilometre_text(reference.value), 0});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const sheet_row& a, const sheet_row& b) {
        return a.position < b.position;
    });
    // The run ends at the last station: a post or a change beyond it is never passed.
    if (!model.stations.empty()) {
        const std::int64_t last =
            std::max_element(model.stations.begin(), model.stations.end(),
                             [](const auto& a, const auto& b) { return a.position < b.position; })
                ->position;
        std::erase_if(rows, [last](const sheet_row& row) { return row.position > last; });
    }
    return rows;
}

std::optional<int> speed_at(const document_model& model, std::int64_t position) {
    std::optional<int> speed;
    for (const document_speed_change& change : model.speed_changes) {
        if (change.position <= position) {
            speed = change.kmh;
        }
    }
    return speed;
}

// Minutes rounded to one decimal below ten, to whole minutes from ten, as the built-in Rec
// column writes them ("0.5", "1"): 1:59 is "2". Halves go to the even neighbour.
std::string minutes_text(double seconds) {
    constexpr int seconds_per_tenth = seconds_per_minute / 10;
    const double minutes = seconds / seconds_per_minute;
    const double tenths = std::nearbyint(seconds / seconds_per_tenth);
    char text[32];
    if (std::fabs(tenths) < 100) {
        std::snprintf(text, sizeof text, "%.1f", tenths / 10);
        std::string result = text;
        if (result.ends_with(".0")) {
            result.resize(result.size() - 2);
        }
        return result == "-0" ? "0" : result;
    }
    if (std::fabs(minutes) >= 1000) {
        return minutes > 0 ? ">999" : "<999";
    }
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(minutes));
    return text;
}

std::vector<std::string> header(const document_model& model, column_filler& cells) {
    const std::string first = model.stations.empty() ? "" : model.stations.front().name;
    const std::string last = model.stations.empty() ? "" : model.stations.back().name;
    int highest = 0;
    for (const document_speed_change& change : model.speed_changes) {
        highest = std::max(highest, change.kmh);
    }
    const sheet_header& box = model.header;
    return {
        "8",
        " ",
        "  ___________________                                                ______________",
        " |                   |                  SCHEDA                      |              |",
        " |" + cells.centred_in("TRENO n. " + model.train, left_box_width) + "|" +
            cells.left_in("da: " + first, centre_area_width, 16) + "|" +
            cells.centred_in("V" + std::to_string(highest) + " " + box.rank, right_box_width) + "|",
        " |___________________|" + cells.left_in("a: " + last, centre_area_width, 17) + "|" +
            cells.centred_in(box.braked_percent + "%", right_box_width) + "|",
        "                                                                    |______________|",
        "  ___________________                ___________________ ",
        " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
        " |" + cells.centred_in(box.train_class, left_box_width) + "|              |" +
            cells.left_in(box.mass_tonnes + "T", left_box_width, 6) + "|",
        " |___________________|              |___________________|  ",
        "",
        "  ________________________________________________________________________________",
        " | Vel.| Vel.| Progr Km | No  |  Localita' di Servizio     |    Orario      | Rec |",
        " | Lim.|Marc.|          | Rs  |                            |                |     |",
        rule,
    };
}

// A row's computed time under the rolling stock's run: its passing time, seconds from midnight,
// or at a timetabled station the time to spare over the run.
struct model_timing {
    std::optional<double> passing;
    std::optional<double> margin;
};

// The rolling stock's run over each leg, from rest at a timetabled row to a stop at the next
// (or at the last row), as the bound's legs run (compiler/timetable_runs.h). A leg that the run
// cannot take leaves its rows to the bound.
std::vector<model_timing> model_timings(const document_model& model,
                                        const std::vector<timetable_place>& places) {
    std::vector<model_timing> timings(places.size());
    if (!model.stock) {
        return timings;
    }
    const running_line line = running_line_of(model.cell_speeds, model.cell_gradients);
    std::optional<std::size_t> start;
    std::optional<leg_run> run;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (start && run) {
            const double from_time = places[*start].time;
            const std::int32_t allowed = places[i].time - places[*start].time;
            if (places[i].time > 0) {
                if (allowed >= 0) {
                    timings[i].margin = allowed - whole_seconds_up(run->seconds);
                }
            } else if (const std::optional<double> passing =
                           passing_time(*run, static_cast<double>(places[i].position))) {
                timings[i].passing = from_time + *passing;
            }
        }
        if (places[i].time <= 0) {
            continue;
        }
        start = i;
        run.reset();
        std::size_t stop = places.size() - 1;
        for (std::size_t k = i + 1; k < places.size(); ++k) {
            if (places[k].time > 0) {
                stop = k;
                break;
            }
        }
        if (places[stop].position > places[i].position) {
            run = run_leg(*model.stock, line, static_cast<double>(places[i].position),
                          static_cast<double>(places[stop].position))
                      .run;
        }
    }
    return timings;
}

}  // namespace

std::string sheet_time(double seconds) {
    const long long minutes = std::llround(std::floor(seconds)) / seconds_per_minute;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld.%02lld", minutes / seconds_per_minute,
                  minutes % seconds_per_minute);
    return text;
}

generated_document generated_train_sheet(const document_model& model) {
    column_filler cells;
    std::vector<std::string> lines = header(model, cells);
    const std::vector<sheet_row> rows = rows_of(model);
    std::vector<timetable_place> places;
    places.reserve(rows.size());
    for (const sheet_row& row : rows) {
        places.push_back({row.position, row.time});
    }
    const std::vector<place_timing> timings = time_places(model.cell_speeds, places, train_rates{});
    const std::vector<model_timing> by_model = model_timings(model, places);
    std::optional<std::size_t> last_timed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].time > 0) {
            last_timed = i;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const sheet_row& row = rows[i];
        const std::optional<int> speed = speed_at(model, row.position);
        const std::int64_t km = progressive_metres(model.references, row.position);
        std::string time(time_width, ' ');
        std::string rec(rec_width, ' ');
        if (row.time > 0) {
            // The last station gives its arrival on the left, the others their departure.
            time = i == last_timed && i > 0 ? cells.left_in(sheet_time(row.time), time_width, 1)
                                            : cells.right_in(sheet_time(row.time), time_width, 1);
            if (const std::optional<double> margin =
                    by_model[i].margin ? by_model[i].margin : timings[i].bound_margin) {
                rec = cells.left_in(minutes_text(*margin), rec_width, 1);
            }
        } else if (const std::optional<double> passing =
                       by_model[i].passing ? by_model[i].passing : timings[i].earliest(places)) {
            time = cells.left_in(sheet_time(*passing) + "*", time_width, 6);
        }
        lines.push_back(ruled_row({
            speed ? cells.right_in(std::to_string(*speed), speed_width, 1)
                  : std::string(speed_width, ' '),
            std::string(speed_width, ' '),
            km == 0 ? cells.right_in("0", sheet_kilometre_width, 5)
                    : cells.right_in(kilometre_text(km), sheet_kilometre_width, 1),
            std::string(speed_width, ' '),
            cells.left_in(row.place, place_width, 1),
            time,
            rec,
        }));
    }
    lines.push_back(rule);
    return {std::move(lines), cells.cuts()};
}

}  // namespace scenario
