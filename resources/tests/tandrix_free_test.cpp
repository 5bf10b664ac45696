// "Find a Free Resource" (tandrix.exe?page=free) as a process: which
// resources a period leaves free, and booking one through the usual steps.
#include <gtest/gtest.h>

#include "foundation/tesmon_standard_functions.h"
#include "resources/tests/tandrix_fixture.h"

using namespace vv;
using namespace vv::test;

namespace {

// The form fields of a period (month from 0, hour number = hour + 1).
std::string period(DateTime start, DateTime end) {
    // Turns a period into the form's fields, with a zero-based month and hours counted from 1.
    // Example: day 14 of month 5 at 11:00 gives frm_fromdated=14, frm_fromdatem=4,
    // frm_fromtimeh=12, frm_fromtimem=0.
    const auto s = start.fields(), e = end.fields();
    auto n = [](int v) { return std::to_string(v); };
    return "frm_fromdated=" + n(s.day) + "&frm_fromdatem=" + n(s.month - 1) + "&frm_fromdatey=" + n(s.year) +
           "&frm_fromtimeh=" + n(s.hour + 1) + "&frm_fromtimem=" + n(s.minute) + "&frm_todated=" + n(e.day) +
           "&frm_todatem=" + n(e.month - 1) + "&frm_todatey=" + n(e.year) + "&frm_totimeh=" + n(e.hour + 1) +
           "&frm_totimem=" + n(e.minute);
}

// The names the page lists as free, in order.
std::vector<std::string> listed(const std::string &page) {
    std::vector<std::string> names;
    const std::string open = "<span class=\"color_style1\"><b>",
                      close = "</b></span><div class=\"color_style2 vv-res-desc\">";
    // Each resource name sits between the bold span and the description div. The search restarts
    // one byte after each match, so every listed name is collected in page order.
    for (auto at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        const auto start = at + open.size();
        names.push_back(page.substr(start, page.find(close, start) - start));
    }
    return names;
}

// The hidden fields of the n-th "Book it" form, as a request body.
std::string book_it_body(const std::string &page, std::size_t n) {
    // n counts from 0: the loop skips n more "Book it" forms after the first. If there are fewer
    // forms, the result is empty.
    auto at = page.find("action=\"tandrix.exe?page=nrb3\"");
    for (std::size_t i = 0; i < n && at != std::string::npos; ++i)
        at = page.find("action=\"tandrix.exe?page=nrb3\"", at + 1);
    if (at == std::string::npos)
        return "";
    // Only hidden inputs that start before this form's closing tag are collected, so the next
    // form's fields are not mixed in.
    const auto end = page.find("</form>", at);
    std::string body;
    const std::string name_marker = "<input type=\"hidden\" name=\"";
    for (auto p = page.find(name_marker, at); p != std::string::npos && p < end;
         p = page.find(name_marker, p + 1)) {
        const auto name_start = p + name_marker.size();
        const auto name_end = page.find('"', name_start);
        // The value is taken from the first value=" after the field name; 7 is the length of that
        // marker.
        const auto value_start = page.find("value=\"", name_end) + 7;
        // Names and values are joined exactly as the page writes them, with no re-encoding, so the
        // body carries what a browser would send from this markup.
        body += (body.empty() ? "" : "&") + page.substr(name_start, name_end - name_start) + "=" +
                page.substr(value_start, page.find('"', value_start) - value_start);
    }
    return body;
}

class TandrixFree : public ::testing::Test {
  protected:
    void SetUp() override {
        // There are five resources. Room A is booked 10 to 11 and Room B 9 to 12 on day 14. Long
        // is filed in April but runs into May, Van has no bookings, and Broken's May file is
        // damaged.
        root.write_resources({resource("Room A", "Ten seats, a <screen>",
                                       "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif"),
                              resource("Room B"), resource("Van"), resource("Long"), resource("Broken")});
        root.write_bookings("Room A", 2030, 5, {booking("a", "", at(2030, 5, 14, 10), at(2030, 5, 14, 11))});
        root.write_bookings("Room B", 2030, 5, {booking("b", "", at(2030, 5, 14, 9), at(2030, 5, 14, 12))});
        // Filed in April, running until 15 May.
        root.write_bookings("Long", 2030, 4, {booking("l", "", at(2030, 4, 28, 9), at(2030, 5, 15, 0))});
        // Broken's May file holds six bytes that do not read as bookings.
        write_file(root.booking_file("Broken", 2030, 5), std::string("\x03\x00\x00\x00xy", 6));
    }
    // Rewrites the settings with ShowPage TRUE and the given ViewBooking and MakeBooking.
    void settings(bool view, bool make) const {
        write_file(root.ini("resource_config.dat"),
                   settings_bytes({{"ShowPage", "TRUE"},
                                   {"ViewBooking", view ? "TRUE" : "FALSE"},
                                   {"MakeBooking", make ? "TRUE" : "FALSE"}}));
    }
    TandrixRoot root;
};

} // namespace

TEST_F(TandrixFree, ListsExactlyTheResourcesNoBookingMeets) {
    // A booking that only touches the period at either end leaves the resource free. Example: 11
    // to 12 meets Room A's end at 11, so Room A is listed; it lies inside Room B's 9 to 12 and
    // inside Long's run, so neither of those is.
    const struct {
        DateTime start, end;
        std::vector<std::string> free;
    } cases[] = {
        {at(2030, 5, 14, 11), at(2030, 5, 14, 12), {"Room A", "Van"}},         // touches A's end, inside B
        {at(2030, 5, 14, 8), at(2030, 5, 14, 9), {"Room A", "Room B", "Van"}}, // touches B's start; Long runs
        {at(2030, 5, 14, 10, 30), at(2030, 5, 14, 10, 45), {"Van"}},           // inside A and B
        {at(2030, 5, 15, 0),
         at(2030, 5, 15, 8),
         {"Room A", "Room B", "Van", "Long"}},                                   // Long ends as it starts
        {at(2030, 5, 14, 12), at(2030, 5, 14, 12), {"Room A", "Room B", "Van"}}, // an instant at B's end
        // Broken's damaged May file can hold a booking running into June
        // (the booking check reads it too): it cannot be told free then.
        {at(2030, 6, 1, 9), at(2030, 6, 1, 10), {"Room A", "Room B", "Van", "Long"}},
        {at(2030, 4, 1, 9), at(2030, 4, 1, 10), {"Room A", "Room B", "Van", "Long", "Broken"}},
    };
    for (const auto &c : cases) {
        // Each case posts its period to the free page and compares the listed names, in resource
        // order.
        const std::string page = root.page("page=free", period(c.start, c.end));
        EXPECT_EQ(listed(page), c.free) << period(c.start, c.end);
        // The damaged May file is read for any period from May on, so the note about Broken
        // appears exactly for those cases. The April case does not read that file, lists Broken
        // and gives no note.
        const bool may_miss_broken = c.start.fields().month >= 5;
        EXPECT_EQ(page.find("The bookings of Broken could not be read; it is left out.") != std::string::npos,
                  may_miss_broken)
            << period(c.start, c.end);
    }
    // The picture and the description (as text) of a free resource.
    const std::string page = root.page("page=free", period(at(2030, 4, 1, 9), at(2030, 4, 1, 10)));
    EXPECT_NE(page.find("<img src=\"../Images\\Resources\\system0.gif\""), std::string::npos);
    EXPECT_NE(page.find("Ten seats, a &lt;screen&gt;"), std::string::npos);
    // The Free tab of the menu is the selected one on this page.
    EXPECT_NE(page.find("vv-subtab_sel\" href=\"tandrix.exe?page=free\">Find a Free Resource</a>"),
              std::string::npos);
}

TEST_F(TandrixFree, AWrongOrMissingPeriodIsSaidAndTheFirstVisitAsksForOne) {
    // A first visit with no form fields shows the page title, no names and no note box.
    const std::string first = root.page("page=free");
    EXPECT_NE(first.find("Find a Free Resource"), std::string::npos);
    EXPECT_TRUE(listed(first).empty());
    // The absence of the note div shows that no error was raised for the missing period.
    EXPECT_EQ(first.find("<div class=\"vv-note\">"), std::string::npos);

    // A period that ends before it starts is refused with a message, and nothing is listed.
    const std::string backwards = root.page("page=free", period(at(2030, 5, 14, 12), at(2030, 5, 14, 11)));
    EXPECT_NE(backwards.find("The period ends before it starts."), std::string::npos);
    EXPECT_TRUE(listed(backwards).empty());
    // The zero-based month 1 with day 30 names a day that does not exist. The page asks for the
    // start day and time instead of listing.
    const std::string no_day =
        root.page("page=free", "frm_fromdated=30&frm_fromdatem=1&frm_fromdatey=2030&frm_fromtimeh=10"
                               "&frm_fromtimem=0&frm_todated=1&frm_todatem=2&frm_todatey=2030"
                               "&frm_totimeh=10&frm_totimem=0");
    EXPECT_NE(no_day.find("Please pick the day and the time the period starts."), std::string::npos);
}

TEST_F(TandrixFree, ShownOnlyWithViewBookingAndBookItOnlyWithMakeBooking) {
    // An April period, when all five resources are free.
    const std::string body = period(at(2030, 4, 1, 9), at(2030, 4, 1, 10));
    settings(true, false);
    const std::string no_booking = root.page("page=free", body);
    // With ViewBooking on and MakeBooking off, all five are listed but none has a "Book it"
    // button.
    EXPECT_EQ(listed(no_booking).size(), 5u);
    EXPECT_EQ(no_booking.find("value=\"Book it\""), std::string::npos);

    settings(false, false);
    // With ViewBooking off, the free page and its menu link are gone, and the resource list page
    // is served in their place.
    const std::string off = root.page("page=free", body);
    EXPECT_TRUE(listed(off).empty());
    EXPECT_EQ(off.find("Find a Free Resource"), std::string::npos); // neither the page nor its menu link
    EXPECT_NE(off.find("<div class=\"vv-reslist\">"), std::string::npos); // the list page instead
}

TEST_F(TandrixFree, BookItOpensTheBookingStepsWithResourceAndPeriodAndStores) {
    const std::string page = root.page("page=free", period(at(2030, 5, 14, 11), at(2030, 5, 14, 12)));
    ASSERT_EQ(listed(page), (std::vector<std::string>{"Room A", "Van"}));
    // Form index 1 is the second button. Only Room A and Van are listed, so this is Van's.
    const std::string carried = book_it_body(page, 1); // Van, the third resource
    ASSERT_FALSE(carried.empty());
    // frm_resource_name is Van's 1-based position among all five resources, not among the listed
    // ones.
    EXPECT_NE(carried.find("frm_resource_name=3&"), std::string::npos) << carried;

    // The carried fields open the third booking step for Van without choosing the resource again.
    const std::string who = root.page("page=nrb3", carried);
    EXPECT_NE(who.find("<span class=\"color_style2\" id=\"vv-resource-name\">Van</span>"), std::string::npos);
    EXPECT_NE(who.find("data-q=\"14\""), std::string::npos); // the period rides on to the last step

    // The last step gets the same fields plus a name and notes, and stores the booking in Van's
    // file for that month.
    const std::string done =
        root.page("page=nrb4", carried + "&frm_resource_signoutunder=Kim&frm_resource_notes=Trip");
    EXPECT_EQ(done.find("The booking was not made."), std::string::npos) << done;
    const auto stored = root.read_bookings("Van", 2030, 5);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].start, at(2030, 5, 14, 11));
    EXPECT_EQ(stored[0].end, at(2030, 5, 14, 12));
    // booking_name reads the Signed Out Under name back out of the stored booking text.
    EXPECT_EQ(resources::booking_name(stored[0].text), "Kim");

    // Now taken: the same search no longer lists it.
    EXPECT_EQ(listed(root.page("page=free", period(at(2030, 5, 14, 11), at(2030, 5, 14, 12)))),
              (std::vector<std::string>{"Room A"}));
}
