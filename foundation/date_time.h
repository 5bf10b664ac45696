#pragma once
// The system's date-time: days since 30 December 1899 as a double, the
// fraction being the time of day. This is the value stored in the time-item
// files; DateTime wraps it with exact conversions to and from calendar fields.
#include <cstdint>

namespace vv {

struct DateTimeFields {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct DateTime {
    double days = 0.0;

    // From calendar fields. The fields must form a real date and time
    // (valid_date / valid_time); the result is exact to the millisecond.
    static DateTime from_fields(const DateTimeFields& f);
    static DateTime from_date(int year, int month, int day);
    static DateTime now(); // local time

    // Calendar fields, the time rounded to the nearest millisecond. For a
    // value before 30 December 1899 the fraction still counts forward from
    // midnight of the day (the platform's convention). A value that is not a
    // number reads as the epoch; one beyond the years 1 to 9999 as the
    // nearest end of that range.
    DateTimeFields fields() const;
    int day_of_week() const; // 1 = Sunday ... 7 = Saturday
    DateTime date_only() const; // midnight of the same day

    friend bool operator==(DateTime a, DateTime b) { return a.days == b.days; }
};

bool is_leap_year(int year);
bool valid_date(int year, int month, int day); // years 1 to 9999
bool valid_time(int hour, int minute, int second, int millisecond = 0);

} // namespace vv
