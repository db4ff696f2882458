#pragma once

#include <cstdint>

namespace haldrune {

// A calendar date and time of day. Day arithmetic works on calendar fields,
// so daylight-saving changes never move a date.
struct Date {
    int year = 2014;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0, minute = 0, second = 0;

    static Date now();
    static Date of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    Date addDays(int64_t days) const;
    // Days since 1 January 1970 of the date part.
    int64_t dayNumber() const;
    static Date fromDayNumber(int64_t days);
    bool operator==(const Date&) const = default;
};

}  // namespace haldrune
