/*
 * Both functions ask line_end_passed for the line's length when a position or an end lies past it.
 * If it does, they warn at the given field under beyond_line_end, and the caller's `what` opens
 * the message. Only warn_if_past_line_end reports back, returning true once it has warned.
 */
#include "compiler/line_end_warnings.h"

#include <optional>
#include <string>

#include "compiler/line_reader.h"
#include "compiler/warning_codes.h"

namespace scenario {

bool warn_if_past_line_end(source_reading& reading, std::string_view what, std::int64_t position,
                           field_location place) {
    // A missing length means the position does not pass the line's end, or that no length is
    // known, so there is nothing to tell.
    const std::optional<std::int32_t> length = line_end_passed(reading.context, position);
    if (!length) {
        return false;
    }
    reading.cursor.warn_at(warning_code::beyond_line_end, place,
                           std::string(what) + " lies wholly past the end of the line at " +
                               std::to_string(*length) +
                               " m (lunghezza percorso), where no run goes");
    return true;
}

void warn_beyond_line_end(source_reading& reading, std::string_view what, std::int64_t end,
                          field_location place) {
    // The check uses the stretch's end and not its start, so the message names the metre it
    // reaches.
    const std::optional<std::int32_t> length = line_end_passed(reading.context, end);
    if (!length) {
        return;
    }
    reading.cursor.warn_at(warning_code::beyond_line_end, place,
                           std::string(what) + " reaches " + std::to_string(end) +
                               " m, past the end of the line at " + std::to_string(*length) +
                               " m (lunghezza percorso)");
}

}  // namespace scenario
