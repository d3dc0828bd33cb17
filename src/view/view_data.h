// The data of the page: what `view` and `watch --serve` hand to the page's script, as one JSON
// document. It holds the drawing model of `plot` (the plan and the panels on the distance
// axis, over the whole line), the plan's track thinned at several tolerances so that the page
// can show any part of it at its own scale, every object of the scenario in the author's terms
// with the source file and line that placed it, and the compile's errors and warnings with the
// place on the line they concern.
//
// Beside the drawing model, the page reads these parts by name:
// - "kilometre_posts": what the kilometre posts read along the line, from the line's kilometre
//   references: stretches {"from", "reads"}, in order, over each of which the posts read
//   `reads` + (metre - `from`) metres; none when the posts read the distance itself.
// - "line_marks": the marks that the drawing model leaves to a card: "abbattimento_points"
//   {"metre", "value", "added"} (added: by the compile, around a slowdown) and "station_ends"
//   {"metre", "station"} (the cell that ends a station's area).
// - "stop": null, or where the compile stopped reading a source, so that what the page shows
//   from there on is not what the author wrote: {"file", "line", "metre", "diagnostic"}, the
//   metre where the drawing stops being the author's (the stop's record, else the last record
//   of that file that placed an object before it, else the axis's start) and the index of
//   the error that stopped it in "diagnostics" (null when no error names that line).
//
// Nothing here decides what an object is or means: the drawing model, the author's-terms
// description and the diagnostics are the ones that `plot`, `inspect --summary` and `compile`
// print. This file only puts them side by side for the page.
#pragma once

#include <string>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/diagnostic_list.h"
#include "compiler/record_origins.h"
#include "inspect/compiled_scenario.h"
#include "source/status.h"

namespace scenario::view {

// What the page is made from: the tables of one compile, the origins of its objects (none
// when the tables were read back from compiled files), its diagnostics and the texts they
// quote. The page names the two sources by their file names, without their folder.
struct view_inputs {
    const compiled_tables* tables = nullptr;
    const record_origins* origins = nullptr;
    std::string line_source;
    std::string train_source;
    const std::vector<diagnostic>* diagnostics = nullptr;
    const source_texts* sources = nullptr;
    // How far the compile read each source; none for tables read back from compiled files.
    const std::vector<reading_extent>* extents = nullptr;
};

// The JSON text of the page's data. Fails when the tables hold no grid to draw.
status make_view_data(const view_inputs& inputs, std::string& text);

}  // namespace scenario::view
