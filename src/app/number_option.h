// The numbers that the command line takes: decimal digits only, with no sign, no prefix such as
// 0x, no exponent and no nan or infinity, within a range that the option's help states and its
// refusal repeats. An option checked here means the number its user wrote, or is refused.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace scenario {

// The highest TCP port, for the options that take one.
inline constexpr std::int64_t highest_port = 65535;

// Whole numbers from `lowest` to `highest`, such as a port or a count of jobs.
CLI::Validator whole_number(std::int64_t lowest, std::int64_t highest);

// Decimal numbers such as 0.3 or 12.5, from `lowest` to `highest`, with a point for the
// decimals (as the sources write them). `unit` follows the range in the refusal ("m/s2").
CLI::Validator decimal_number(double lowest, double highest, const std::string& unit);

// "from 1 to 1024": a range as the help and the refusal write it.
std::string range_text(std::int64_t lowest, std::int64_t highest);
std::string range_text(double lowest, double highest);

}  // namespace scenario
