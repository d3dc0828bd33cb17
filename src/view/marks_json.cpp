// What the page marks beside the drawing model of `plot`: the kilometre posts' reading along
// the axis, the "abbattimento" points (those the compile added apart from the author's) and
// the cells that end the stations' areas.
#include <algorithm>
#include <vector>

#include "inspect/timetable_description.h"
#include "view/view_json.h"

namespace scenario::view {

json kilometre_posts_json(const scenario_description& description, double from_metre) {
    // The posts' reading runs with the distance between two references: it changes its
    // offset only at a reference's position, and the driver's documents say what it is there.
    const auto start = static_cast<std::int64_t>(from_metre);
    std::vector<std::int64_t> breaks{start};
    for (const kilometre_reference& reference : description.references) {
        if (reference.position > start) {
            breaks.push_back(reference.position);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    json stretches = json::array();
    bool read_as_distance = true;
    std::optional<std::int64_t> last_offset;
    for (const std::int64_t metre : breaks) {
        const std::int64_t reads = progressive_kilometre_metres(description, metre);
        const std::int64_t offset = reads - metre;
        read_as_distance = read_as_distance && offset == 0;
        if (offset != last_offset) {
            stretches.push_back({{"from", metre}, {"reads", reads}});
            last_offset = offset;
        }
    }
    return read_as_distance ? json::array() : stretches;
}

json line_marks_json(const scenario_description& description) {
    json points = json::array();
    const auto add_point = [&](const abbattimento_point& point, bool added) {
        points.push_back({{"metre", point.at.metre},
                          {"value", point.value ? json(*point.value) : json(nullptr)},
                          {"added", added}});
    };
    // The points that the description keeps with a slowdown are those the compile adds
    // around it; the others are the author's.
    for (const slowdown_description& slowdown : description.slowdowns) {
        for (const abbattimento_point& point : slowdown.points) {
            add_point(point, true);
        }
    }
    for (const abbattimento_point& point : description.points) {
        add_point(point, false);
    }
    std::stable_sort(points.begin(), points.end(), [](const json& a, const json& b) {
        return a["metre"].get<std::int64_t>() < b["metre"].get<std::int64_t>();
    });
    json ends = json::array();
    for (const station_description& station : description.stations) {
        if (station.end_cell) {
            ends.push_back(
                {{"metre", point_place(*station.end_cell).metre}, {"station", station.nome}});
        }
    }
    return {{"abbattimento_points", std::move(points)}, {"station_ends", std::move(ends)}};
}

}  // namespace scenario::view
