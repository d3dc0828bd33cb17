// The units of a time of day as the sources, the compiled files and the documents count it,
// and the one rule for clock fields: each field (hours, minutes, seconds) stays below its
// unit's count, and such fields name a time as the seconds from midnight.
#pragma once

#include <cstdint>
#include <optional>

namespace scenario {

inline constexpr int seconds_per_minute = 60;
inline constexpr int minutes_per_hour = 60;
inline constexpr int seconds_per_hour = seconds_per_minute * minutes_per_hour;
inline constexpr int hours_per_day = 24;

constexpr bool is_time_of_day(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return hours >= 0 && hours < hours_per_day && minutes >= 0 && minutes < minutes_per_hour &&
           seconds >= 0 && seconds < seconds_per_minute;
}

// The seconds from midnight of the clock fields; none when they name no time of day.
constexpr std::optional<std::int32_t> seconds_of_day(std::int64_t hours, std::int64_t minutes,
                                                     std::int64_t seconds) {
    if (!is_time_of_day(hours, minutes, seconds)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(hours * seconds_per_hour + minutes * seconds_per_minute +
                                     seconds);
}

}  // namespace scenario
