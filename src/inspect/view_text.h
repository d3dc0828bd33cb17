// What the text views of `inspect` share: the width at which they wrap a long list, and their
// texts made from a printf pattern.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace scenario {

inline constexpr std::size_t view_line_width = 100;

// The text that std::snprintf makes of the pattern and the values, up to 511 bytes.
std::string format_text(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace scenario
