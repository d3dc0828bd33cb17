// The parts of the page's data, each a JSON value built from one of the models it shows.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/scenario_description.h"
#include "plot/model.h"
#include "view/view_data.h"

namespace scenario::view {

using json = nlohmann::ordered_json;

// The panels on the distance axis and the plan, as the drawing model of `plot` has them.
json distance_json(const plot::distance_view& distance);
json plan_json(const plot::plan_view& plan, const compiled_tables& tables);

// Every object of the description in the author's terms, with the cells it occupies, the
// stretch it covers and the source line that placed it (when the origins are known).
json objects_json(const scenario_description& description, const view_inputs& inputs);
// The series that the drawing model does not draw but a cell's card tells: the adherence.
json adherence_json(const scenario_description& description);

// The diagnostics, each with its place on the line where one can be told.
json diagnostics_json(const view_inputs& inputs);

// Where the compile stopped reading a source, with the index of its error in `diagnostics`
// (diagnostics_json's), or null when every source was read to its end. `from_metre` stands
// for a stop that no record places.
json stop_json(const view_inputs& inputs, const json& diagnostics, double from_metre);

// The position that a record's line wrote, when the line holds a record that takes a position
// first: the place of a diagnostic whose record placed no object (a gradient, a speed limit,
// a record that was refused).
std::optional<std::int64_t> written_position(std::string_view line, bool in_line_file);

// The kilometre posts' stretches from `from_metre` on (view_data.h), none where the posts read
// the distance.
json kilometre_posts_json(const scenario_description& description, double from_metre);
// The "abbattimento" points with whether the compile added them, and the stations' end cells.
json line_marks_json(const scenario_description& description);

// The name of a source file, without its folder, as the page names it.
std::string source_name(const view_inputs& inputs, source_file file);

// The file's name without its folder: the page names the two sources, wherever they lie.
std::string file_name(std::string_view path);

// A length in metres kept to the centimetre: enough for any drawing, and short in the text.
double centimetres(double metres);

}  // namespace scenario::view
