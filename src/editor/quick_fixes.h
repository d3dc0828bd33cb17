// The mend of a diagnostic where it is obvious, as edits of the source: the keyword that a
// misspelt one meant, and for a station time that the fastest run cannot keep, the earliest
// time that it can, with the time to spare that the author asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/diagnostic_list.h"
#include "editor/pair_compile.h"

namespace scenario::editor {

struct fix_edit {
    source_range range;
    std::string text;  // in the compiler's bytes
};

struct quick_fix {
    std::string title;
    std::vector<fix_edit> edits;
};

// None for a diagnostic without an obvious mend; `spare_seconds` is added to the earliest time.
std::optional<quick_fix> fix_of(const pair_compile& compiled, const diagnostic& told,
                                std::int32_t spare_seconds);

}  // namespace scenario::editor
