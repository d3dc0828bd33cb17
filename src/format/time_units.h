// The units of a time of day as the sources, the compiled files and the documents count it:
// each field of a clock (hours, minutes, seconds) stays below its unit's count.
#pragma once

namespace scenario {

inline constexpr int seconds_per_minute = 60;
inline constexpr int minutes_per_hour = 60;
inline constexpr int seconds_per_hour = seconds_per_minute * minutes_per_hour;
inline constexpr int hours_per_day = 24;

}  // namespace scenario
