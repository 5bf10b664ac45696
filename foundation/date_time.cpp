#include "foundation/date_time.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace vv {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days from 1 January 1970 to the given civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// 30 December 1899 counted from 1 January 1970.
const std::int64_t kEpochOffset = days_from_civil(1899, 12, 30);

// 1 January 1 and 31 December 9999 counted from the epoch.
constexpr double kFirstDay = -693593.0, kLastDay = 2958465.0;

// Splits a date-time into its day number and the milliseconds of that day.
// The day is the whole part (towards zero); the time counts forward from the
// day's midnight also for days before the epoch. Values read from a file may
// be anything: one that is not a number counts as the epoch, and one outside
// the years 1 to 9999 as the nearest day of that range.
void split(double value, std::int64_t& day, std::int64_t& ms) {
    if (std::isnan(value)) value = 0.0;
    value = std::clamp(value, kFirstDay - 0.99998, kLastDay + 0.99998);
    const double whole = std::trunc(value);
    day = static_cast<std::int64_t>(whole);
    ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += 1;
    }
}

} // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool valid_date(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
    return day <= length;
}

bool valid_time(int hour, int minute, int second, int millisecond) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::from_fields(const DateTimeFields& f) {
    const std::int64_t day =
        days_from_civil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) - kEpochOffset;
    const std::int64_t ms = ((static_cast<std::int64_t>(f.hour) * 60 + f.minute) * 60 + f.second) * 1000 +
                            f.millisecond;
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return {day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction};
}

DateTime DateTime::from_date(int year, int month, int day) {
    DateTimeFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    return from_fields(f);
}

DateTime DateTime::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const std::time_t seconds = ts.tv_sec;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    DateTimeFields f;
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    f.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return from_fields(f);
}

DateTimeFields DateTime::fields() const {
    std::int64_t day = 0, ms = 0;
    split(days, day, ms);
    DateTimeFields f;
    civil_from_days(day + kEpochOffset, f.year, f.month, f.day);
    f.millisecond = static_cast<int>(ms % 1000);
    f.second = static_cast<int>(ms / 1000 % 60);
    f.minute = static_cast<int>(ms / 60000 % 60);
    f.hour = static_cast<int>(ms / 3600000);
    return f;
}

int DateTime::day_of_week() const {
    std::int64_t day = 0, ms = 0;
    split(days, day, ms);
    // Day 0 (30 December 1899) was a Saturday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

DateTime DateTime::date_only() const {
    std::int64_t day = 0, ms = 0;
    split(days, day, ms);
    return {static_cast<double>(day)};
}

} // namespace vv
