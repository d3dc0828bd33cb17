/*
 * Checks the clock-field rule: seconds_of_day and is_time_of_day must agree on every case, and a
 * valid second of the day must print through clock_text exactly as its fields do through
 * two_digit_clock.
 */
#include "format/time_units.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "format/item_meaning.h"

namespace scenario {
namespace {

struct clock_case {
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
    std::optional<std::int32_t> second_of_day;
};

// One rule for the clock fields of the general values, the stations and the views.
TEST(TimeOfDay, FieldsBelowTheirUnitsNameASecondOfTheDay) {
    const std::vector<clock_case> cases = {
        {0, 0, 0, 0},
        {22, 38, 40, 81520},
        {23, 59, 59, 86399},
        {24, 0, 0, std::nullopt},
        {12, 60, 0, std::nullopt},
        {12, 0, 60, std::nullopt},
        {-1, 0, 0, std::nullopt},
        {0, -1, 0, std::nullopt},
    };
    for (const clock_case& c : cases) {
        EXPECT_EQ(seconds_of_day(c.hours, c.minutes, c.seconds), c.second_of_day)
            << c.hours << ":" << c.minutes << ":" << c.seconds;
        EXPECT_EQ(is_time_of_day(c.hours, c.minutes, c.seconds), c.second_of_day.has_value());
        if (c.second_of_day) {
            // For example, 81520 splits back into 22, 38 and 40, so both calls give "22:38:40".
            EXPECT_EQ(clock_text(*c.second_of_day), two_digit_clock(c.hours, c.minutes, c.seconds));
        }
    }
    // two_digit_clock checks nothing, so out-of-range fields print as given.
    EXPECT_EQ(two_digit_clock(25, 61, 7), "25:61:07");
    EXPECT_EQ(clock_text(-60), "-60 s");
}

}  // namespace
}  // namespace scenario
