/*
 * Turns calendar dates into a count of days and back, so that adding days is plain integer
 * arithmetic that crosses months and leap years by itself. addDays runs through both conversions
 * and carries the time of day over unchanged, while now reads the local clock.
 */
#include "haldrune/Date.h"

#include <ctime>

namespace haldrune {

namespace {
// Howard Hinnant's days-from-civil on the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1 January 1970, era 4 gives 584388 and doe is 135080;
    // together they make 719468, so the result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

Date Date::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return of(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

Date Date::of(int year, int month, int day, int hour, int minute, int second) {
    Date d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

int64_t Date::dayNumber() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

Date Date::fromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February belong to the next calendar year.
    return of(static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d));
}

Date Date::addDays(int64_t days) const {
    Date r = fromDayNumber(dayNumber() + days);
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    return r;
}

}  // namespace haldrune
