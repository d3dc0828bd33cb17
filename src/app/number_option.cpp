#include "app/number_option.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace scenario {
namespace {

// The longest number worth reading: more digits than a double holds say nothing more, and a
// refusal repeats at most this much of what was written.
constexpr std::size_t longest_number = 24;

bool all_digits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits, then optionally a point and more digits: 12, 12.5, 0.03.
bool is_decimal(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return all_digits(text);
    }
    return all_digits(text.substr(0, point)) && all_digits(text.substr(point + 1));
}

// What the user wrote, as a refusal repeats it: cut when long.
std::string as_written(const std::string& text) {
    if (text.size() <= longest_number) {
        return text;
    }
    return text.substr(0, longest_number) + "...";
}

std::string shortest_text(double value) {
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return {digits.data(), written.ptr};
}

// Whether the text, already checked to hold only the number's characters, reads as a number
// from `lowest` to `highest`.
template <typename number>
bool reads_within(const std::string& text, number lowest, number highest) {
    if (text.size() > longest_number) {
        return false;
    }
    number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= lowest &&
           value <= highest;
}

}  // namespace

std::string range_text(std::int64_t lowest, std::int64_t highest) {
    return "from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string range_text(double lowest, double highest) {
    return "from " + shortest_text(lowest) + " to " + shortest_text(highest);
}

CLI::Validator whole_number(std::int64_t lowest, std::int64_t highest) {
    return CLI::Validator(
        [lowest, highest](const std::string& text) -> std::string {
            if (all_digits(text) && reads_within(text, lowest, highest)) {
                return {};
            }
            return "give a whole number " + range_text(lowest, highest) + ", not " +
                   as_written(text);
        },
        "INTEGER");
}

CLI::Validator decimal_number(double lowest, double highest, const std::string& unit) {
    return CLI::Validator(
        [lowest, highest, unit](const std::string& text) -> std::string {
            if (is_decimal(text) && reads_within(text, lowest, highest)) {
                return {};
            }
            return "give a decimal number " + range_text(lowest, highest) + " " + unit + ", not " +
                   as_written(text);
        },
        "DECIMAL");
}

}  // namespace scenario
