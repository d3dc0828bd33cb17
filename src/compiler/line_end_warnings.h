// The warnings for what an author places past the end of the line, where no run goes: a
// record whose position lies there, and an object or stretch that reaches there. Both files'
// readers tell them in the same words, once the line's length is known.
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/source_reading.h"

namespace scenario {

// A record whose position (`what`: "the stazione record at 15000 m") lies past the end of the
// line, told instead of the part of it that reaches past the end; false when it does not.
bool warn_if_past_line_end(source_reading& reading, std::string_view what, std::int64_t position,
                           field_location place);

// An object or area that reaches past the end of the line.
void warn_beyond_line_end(source_reading& reading, std::string_view what, std::int64_t end,
                          field_location place);

}  // namespace scenario
