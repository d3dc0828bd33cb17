/*
 * Maps the compiled objects back to the source records that placed them: each grid cell,
 * item-table entry, plan arc and mountain-side stretch. It turns an origin into a file point or a
 * readable name. Lookups that miss return the shared empty origin none_, so callers test known()
 * rather than a null pointer.
 */
#include "compiler/record_origins.h"

#include <algorithm>
#include <utility>

namespace scenario {

void record_origins::clear() {
    cells_.clear();
    arcs_.clear();
    mountains_.clear();
    entries_.fill(record_origin{});
    for (std::string& path : paths_) {
        path.clear();
    }
}

void record_origins::set_path(source_file file, std::string path) {
    paths_[static_cast<std::size_t>(file)] = std::move(path);
}

void record_origins::note_arc(std::int64_t first_metre, std::int64_t last_metre,
                              const record_origin& origin) {
    arcs_.push_back({first_metre, last_metre, origin});
}

void record_origins::note_mountain(std::int64_t first_cell, std::int64_t last_cell,
                                   const record_origin& origin) {
    mountains_.push_back({first_cell, last_cell, origin});
}

// lower_bound needs arcs_ sorted along the line with no overlaps. For arcs 100–300 and 500–800,
// metre 400 finds 500–800, which begins after 400, so none_ is returned.
const record_origin& record_origins::arc_at(std::int64_t metre) const {
    // The first arc that ends at or after the metre, which holds it when it begins by then.
    const auto arc = std::lower_bound(
        arcs_.begin(), arcs_.end(), metre,
        [](const covered_stretch& stretch, std::int64_t m) { return stretch.last < m; });
    return arc != arcs_.end() && arc->first <= metre ? arc->origin : none_;
}

const record_origin& record_origins::mountain_at(std::int64_t cell) const {
    // Searched from the newest stretch back, so where stretches share a cell, the one noted later
    // is returned.
    const auto stretch = std::find_if(
        mountains_.rbegin(), mountains_.rend(),
        [cell](const covered_stretch& s) { return s.first <= cell && cell <= s.last; });
    return stretch != mountains_.rend() ? stretch->origin : none_;
}

source_point record_origins::point_of(const record_origin& origin) const {
    if (!origin.known()) {
        return {};
    }
    return {paths_[static_cast<std::size_t>(origin.file)], origin.line, origin.column};
}

std::string record_origins::name_of(const record_origin& origin) {
    if (!origin.known()) {
        return "";
    }
    return origin.kind->positioned ? origin.kind->the_phrase_at(origin.position)
                                   : origin.kind->the_phrase();
}

std::string record_origins::name_with_line(const record_origin& origin,
                                           source_file seen_from) const {
    if (!origin.known()) {
        return "";
    }
    if (origin.file == seen_from) {
        return name_of(origin) + " on line " + std::to_string(origin.line);
    }
    return name_of(origin) + " on line " + std::to_string(origin.line) + " of " +
           paths_[static_cast<std::size_t>(origin.file)];
}

}  // namespace scenario
