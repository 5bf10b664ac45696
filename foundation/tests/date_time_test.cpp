/*
 * Tests the DateTime value, a double counting days whose whole part is the calendar day and whose
 * fraction is the time of day. The tests cover conversion to and from year, month, day and clock
 * fields, weekday numbering, rounding to the millisecond, and how NaN or out-of-range values are
 * held to real dates in years 1 to 9999. They also check leap years, valid dates and times, and
 * the current local time.
 */
#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using vv::DateTime;
using vv::DateTimeFields;

// Day 0 is 30 December 1899. Worked example: 1900-01-01 is day 2, and 1900 is not a leap year, so
// 1 March is 2 + 31 + 28 = 61. Weekdays run from 1 for Sunday to 7, and day 0 is 7.
TEST(DateTime, CalendarDaysCountFromTheEpoch) {
    const struct {
        int y, m, d;
        double days;
        int day_of_week; // 1 = Sunday
    } cases[] = {
        {1899, 12, 30, 0, 7},     {1899, 12, 31, 1, 1},      {1900, 1, 1, 2, 2},        {1900, 3, 1, 61, 5},
        {2000, 2, 29, 36585, 3},  {2003, 3, 7, 37687, 6},    {1899, 12, 29, -1, 6},     {1800, 1, 1, -36522, 4},
        {9999, 12, 31, 2958465, 6}, {1, 1, 1, -693593, 2},
    };
    for (const auto& c : cases) {
        const DateTime d = DateTime::from_date(c.y, c.m, c.d);
        EXPECT_EQ(d.days, c.days) << c.y << "-" << c.m << "-" << c.d;
        const DateTimeFields f = d.fields();
        EXPECT_EQ(f.year, c.y);
        EXPECT_EQ(f.month, c.m);
        EXPECT_EQ(f.day, c.d);
        EXPECT_EQ(d.day_of_week(), c.day_of_week) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateTime, TimesRoundTripToTheMillisecond) {
    const DateTime afternoon = DateTime::from_fields({2003, 3, 7, 15, 5, 0, 0});
    EXPECT_DOUBLE_EQ(afternoon.days, 37687.0 + 15.0 / 24 + 5.0 / 1440);
    const DateTimeFields f = afternoon.fields();
    EXPECT_EQ(f.hour, 15);
    EXPECT_EQ(f.minute, 5);
    EXPECT_EQ(f.second, 0);
    EXPECT_EQ(f.millisecond, 0);
    EXPECT_EQ(afternoon.date_only().days, 37687.0);

    // Every millisecond value survives the trip through the double.
    std::mt19937 random(7);
    // Days stop at 28 so that every drawn month is valid. The seconds are drawn from the minute
    // distribution, which has the same 0 to 59 range. The fixed seed makes any failure repeat.
    std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
        ms(0, 999);
    for (int i = 0; i < 20000; ++i) {
        const DateTimeFields in{year(random), month(random), day(random), hour(random), minute(random), minute(random),
                                ms(random)};
        const DateTimeFields out = DateTime::from_fields(in).fields();
        ASSERT_EQ(std::tie(in.year, in.month, in.day, in.hour, in.minute, in.second, in.millisecond),
                  std::tie(out.year, out.month, out.day, out.hour, out.minute, out.second, out.millisecond));
    }
}

TEST(DateTime, BeforeTheEpochTheTimeStillCountsForward) {
    // -1.25 is 29 December 1899, 06:00: the fraction counts from that day's midnight.
    const DateTimeFields f = DateTime{-1.25}.fields();
    EXPECT_EQ(f.day, 29);
    EXPECT_EQ(f.hour, 6);
    EXPECT_EQ(DateTime::from_fields({1899, 12, 29, 6, 0, 0, 0}).days, -1.25);
    EXPECT_EQ(DateTime{-1.25}.date_only().days, -1.0);
}

TEST(DateTime, AlmostMidnightRoundsIntoTheNextDay) {
    // The value falls short of day 37688 by 1e-10 of a day, far less than half a millisecond.
    // Rounding to whole milliseconds therefore carries it into 00:00:00.000 on 8 March, since day
    // 37687 is 7 March 2003.
    const DateTimeFields f = DateTime{37687.9999999999}.fields();
    EXPECT_EQ(f.day, 8);
    EXPECT_EQ(f.hour, 0);
    EXPECT_EQ(f.millisecond, 0);
}

// NaN reads as 1899, the year of day 0. Values past either end land in 9999 or in year 1, and 3e6
// is beyond 2958465, the last day of 9999. Whatever the year, every field and the weekday stay
// within their valid ranges.
TEST(DateTime, ValuesFromHostileFilesStillGiveRealDates) {
    const struct {
        double days;
        int year;
    } cases[] = {{std::nan(""), 1899}, {1e300, 9999}, {-1e300, 1}, {HUGE_VAL, 9999}, {-HUGE_VAL, 1}, {3e6, 9999}};
    for (const auto& c : cases) {
        const DateTimeFields f = DateTime{c.days}.fields();
        EXPECT_EQ(f.year, c.year) << c.days;
        EXPECT_TRUE(vv::valid_date(f.year, f.month, f.day)) << c.days;
        EXPECT_TRUE(vv::valid_time(f.hour, f.minute, f.second, f.millisecond)) << c.days;
        EXPECT_GE(DateTime{c.days}.day_of_week(), 1);
        EXPECT_LE(DateTime{c.days}.day_of_week(), 7);
    }
}

TEST(DateTime, ValidDatesAndTimes) {
    // Every fourth year is a leap year, except whole centuries that 400 does not divide, so 2000
    // is one and 1900 is not. Valid years run from 1 to 9999.
    EXPECT_TRUE(vv::is_leap_year(2000));
    EXPECT_FALSE(vv::is_leap_year(1900));
    EXPECT_TRUE(vv::is_leap_year(2004));
    EXPECT_FALSE(vv::is_leap_year(2003));
    EXPECT_TRUE(vv::valid_date(2004, 2, 29));
    EXPECT_FALSE(vv::valid_date(2003, 2, 29));
    EXPECT_FALSE(vv::valid_date(2003, 4, 31));
    EXPECT_FALSE(vv::valid_date(2003, 13, 1));
    EXPECT_FALSE(vv::valid_date(0, 1, 1));
    EXPECT_FALSE(vv::valid_date(10000, 1, 1));
    EXPECT_TRUE(vv::valid_time(23, 59, 59, 999));
    EXPECT_FALSE(vv::valid_time(24, 0, 0));
    EXPECT_FALSE(vv::valid_time(0, 60, 0));
    EXPECT_FALSE(vv::valid_time(0, 0, 0, 1000));
}

TEST(DateTime, NowIsToday) {
    const DateTime now = DateTime::now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Only year and month are compared, because now() and time() are read at slightly different
    // moments.
    const DateTimeFields f = now.fields();
    EXPECT_EQ(f.year, local.tm_year + 1900);
    EXPECT_EQ(f.month, local.tm_mon + 1);
}
