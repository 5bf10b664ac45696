#include "cgi/company_widgets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vv;

namespace {

// The form a pick of day `d`, month `m0` (from 0), year `y`, hour number `h`
// (hour plus one) and minutes `mi` leaves under "frm_from".
std::string form(const std::string& d, const std::string& m0, const std::string& y, const std::string& h,
                 const std::string& mi) {
    return "frm_event_type=0&frm_fromdated=" + d + "&frm_fromdatem=" + m0 + "&frm_fromdatey=" + y +
           "&frm_fromtimeh=" + h + "&frm_fromtimem=" + mi + "&frm_todated=1";
}

} // namespace

TEST(PickedFields, DayAndMomentFromThePickersFields) {
    struct Case {
        std::string form;
        std::optional<DateTimeFields> day, moment; // nullopt: not a real date or time
    } cases[] = {
        // March 7, 2003 at 3:05 pm: month 2 counted from 0, hour number 16.
        {form("7", "2", "2003", "16", "5"), DateTimeFields{2003, 3, 7}, DateTimeFields{2003, 3, 7, 15, 5}},
        {form("29", "1", "2004", "1", "0"), DateTimeFields{2004, 2, 29}, DateTimeFields{2004, 2, 29, 0, 0}},
        {form("31", "11", "9999", "24", "59"), DateTimeFields{9999, 12, 31},
         DateTimeFields{9999, 12, 31, 23, 59}},
        // A real day without a time picked yet.
        {form("7", "2", "2003", "", ""), DateTimeFields{2003, 3, 7}, std::nullopt},
        {form("7", "2", "2003", "25", "0"), DateTimeFields{2003, 3, 7}, std::nullopt},
        {form("7", "2", "2003", "16", "60"), DateTimeFields{2003, 3, 7}, std::nullopt},
        // No real day.
        {form("29", "1", "2003", "16", "5"), std::nullopt, std::nullopt},
        {form("1", "12", "2003", "16", "5"), std::nullopt, std::nullopt},
        {form("1", "-1", "2003", "16", "5"), std::nullopt, std::nullopt},
        {form("1", "2147483647", "2003", "16", "5"), std::nullopt, std::nullopt},
        {form("1", "0", "0", "16", "5"), std::nullopt, std::nullopt},
        {form("", "", "", "", ""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const std::optional<DateTime> day = cgi::picked_day(c.form, "frm_from");
        const std::optional<DateTime> moment = cgi::picked_moment(c.form, "frm_from");
        ASSERT_EQ(day.has_value(), c.day.has_value());
        ASSERT_EQ(moment.has_value(), c.moment.has_value());
        if (day) {
            EXPECT_EQ(*day, DateTime::from_fields(*c.day));
        }
        if (moment) {
            EXPECT_EQ(*moment, DateTime::from_fields(*c.moment));
        }
    }
    // Another prefix reads its own fields only.
    EXPECT_FALSE(cgi::picked_day(form("7", "2", "2003", "16", "5"), "frm_to").has_value());
}
