// Small edits and counts on texts that tests prepare or read: a source file with one line
// changed, a path put in for a placeholder, the times a message was printed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace scenario::testing_support {

// `text` with every `placeholder` replaced by `value`. The search goes on after each value put
// in, so a value that holds the placeholder itself (a folder that mkdtemp happened to name
// scenario-test-PDIRvL, for "DIR") is left as it is instead of being replaced for ever.
inline std::string replace_every(std::string text, std::string_view placeholder,
                                 std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// `text` with the first `from` replaced by `to`. A `from` that the text does not hold fails
// the test (a fixture that no longer matches the source it edits) and leaves the text as it is.
inline std::string replace_first(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the text does not hold \"" << from << "\"";
        return text;
    }
    return text.replace(at, from.size(), to);
}

// How many times `word` stands in `text`, not overlapping.
inline std::size_t count_of(std::string_view text, std::string_view word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size())) {
        ++count;
    }
    return count;
}

}  // namespace scenario::testing_support
