// Booking a resource through the real pages of the installation set, the
// refusals, and hostile requests against tandrix.exe as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "foundation/tesmon_standard_functions.h"
#include "resources/tests/tandrix_fixture.h"

using namespace vv;
using namespace vv::test;

namespace {

// The form fields of a period: day, month from 0, year, hour number (hour
// plus one) and minutes, for the start and the end.
std::string period(int d1, int m1, int y1, int h1, int mi1, int d2, int m2, int y2, int h2, int mi2) {
    // Numbers are turned to text in decimal, so a negative value such as an hour of -1 reaches the
    // form as an hour field of 0 rather than being refused here.
    auto s = [](int v) { return std::to_string(v); };
    // Months are sent counted from 0 and hours as the hour plus one. For example, period(4, 7,
    // 2003, 9, 30, ...) gives frm_fromdatem=6, frm_fromtimeh=10 and frm_fromtimem=30, which step 3
    // below carries on as data-q="10".
    return "frm_fromdated=" + s(d1) + "&frm_fromdatem=" + s(m1 - 1) + "&frm_fromdatey=" + s(y1) + "&frm_fromtimeh=" +
           s(h1 + 1) + "&frm_fromtimem=" + s(mi1) + "&frm_todated=" + s(d2) + "&frm_todatem=" + s(m2 - 1) +
           "&frm_todatey=" + s(y2) + "&frm_totimeh=" + s(h2 + 1) + "&frm_totimem=" + s(mi2);
}

// A request counts as refused exactly when its page holds this line; the booking tests all judge
// storing by its presence or absence.
const std::string kNotMade = "<b>The booking was not made.</b>";

} // namespace

TEST(TandrixBooking, FourStepsThroughToTheBytesStored) {
    // Each TandrixRoot is its own installation set, so tests share no files.
    TandrixRoot root;
    // Drop-down and form indices count resources from 1, so index 2 names "Room 1/2", whose slash
    // later has to be escaped in its file name.
    root.write_resources({resource("Room 1"), resource("Room 1/2")});

    // Step 1: the resource drop-down, the one picked on the list page selected.
    const std::string step1 = root.page("page=nrb1", "frm_resourceindex=2");
    // The index picked on the list page comes back as the selected option.
    EXPECT_NE(step1.find("<option value=\"2\" SELECTED>Room 1/2</option>"), std::string::npos);
    EXPECT_NE(step1.find("action=\"tandrix.exe?page=nrb2\""), std::string::npos);

    // Step 2: pickers, time lists and the resource's booking periods.
    root.write_bookings("Room 1/2", 2003, 7, {booking("x", "", at(2003, 7, 4, 8), at(2003, 7, 4, 9))});
    // The booking of 8 to 9 on July 4 was written before this request, so the page has to list it
    // among the resource's periods.
    const std::string step2 = root.page("page=nrb2", "frm_resource_name=2");
    // The calendar arrays start at index 1 in the page's script, and data-q carries the resource
    // index on to step 3.
    for (const char* part : {"id=cal1", "id=cal2", "id=\"ts1\"", "id=\"ts2\"", "var cal1Date", "var ts2Hour",
                             "function setCalDay", "function setTime", "bookingStartArray[1]=new Date(\"July 04, 2003 08:00:00\");",
                             "var bookingCount = 1;", "data-q=\"2\"", "action=\"tandrix.exe?page=nrb3\""})
        EXPECT_NE(step2.find(part), std::string::npos) << part;

    // Step 3: the period is carried on; name and notes are asked for.
    const std::string when = period(4, 7, 2003, 9, 30, 4, 7, 2003, 11, 0);
    // Step 3 only carries the period on; it stores nothing.
    const std::string step3 = root.page("page=nrb3", "frm_resource_name=2&" + when);
    EXPECT_NE(step3.find("name=\"frm_fromtimeh\" data-q=\"10\""), std::string::npos);
    EXPECT_NE(step3.find("name=\"frm_resource_signoutunder\""), std::string::npos);
    EXPECT_NE(step3.find("action=\"tandrix.exe?page=nrb4\""), std::string::npos);
    // Only the one booking written before step 2 is present.
    EXPECT_TRUE(root.read_bookings("Room 1/2", 2003, 7).size() == 1u); // nothing stored yet

    // Step 4: stored, and summed up.
    const std::string step4 = root.page(
        "page=nrb4", "frm_resource_name=2&" + when + "&frm_resource_signoutunder=Ann+%3Cb%3E&frm_resource_notes=Line+1%0D%0ALine+%A12");
    // No refusal: 9:30 to 11:00 comes after the existing 8:00 to 9:00 booking.
    EXPECT_EQ(step4.find(kNotMade), std::string::npos);
    // The summary table echoes the resource name picked by its index.
    EXPECT_NE(step4.find("<table width=100%><tr valign=top><td align=right><span class=\"color_style1\"><nobr>Resource "
                         ":</nobr></span></td><td width=4></td><td><span class=\"color_style2\">Room 1/2</span></td></tr>"),
              std::string::npos);
    // The name is form-decoded to "Ann <b>" and then HTML-escaped on the page.
    EXPECT_NE(step4.find("Signout Under Name :</nobr></span></td><td width=4></td><td><span "
                         "class=\"color_style2\">Ann &lt;b&gt;</span>"),
              std::string::npos);
    EXPECT_NE(step4.find("<span class=\"color_style2\">Line 1<br>Line !2</span>"), std::string::npos);
    // The form's hour 10 (hour plus one) is read back as 9, shown on a 12-hour clock with "am".
    EXPECT_NE(step4.find("Starting At :</nobr></span></td><td width=4></td><td><span class=\"color_style2\">July 4, "
                         "2003 at 9:30 am</span>"),
              std::string::npos);
    EXPECT_NE(step4.find("<span class=\"color_style2\">July 4, 2003 at 11:00 am</span>"), std::string::npos);

    // The existing booking stays first, and the new one is added after it in the same month file.
    TimeItem expected = booking("x", "", at(2003, 7, 4, 8), at(2003, 7, 4, 9));
    TimeItem added;
    // The stored text is a list of fields each led by byte 0xA1: type, resource1, name, then
    // notes. The raw "<b>" is stored unescaped, and the CR LF is kept.
    added.text = "\xA1type\xA1resource1\xA1name\xA1"
                 "Ann <b>\xA1notes\xA1Line 1\r\nLine !2";
    added.start = at(2003, 7, 4, 9, 30);
    added.end = at(2003, 7, 4, 11);
    // The whole file is compared byte for byte, so any change to the order or encoding of items
    // breaks this check.
    EXPECT_EQ(read_file(root.booking_file("Room 1/2", 2003, 7)), encode_time_items({expected, added}));
    // A month file is named r + resource name with '/' written as %2F + _y<year> + _m<month>; the
    // month here is counted from 1.
    EXPECT_TRUE(exists(root.path() + "/Data/Resources/MonthlyData/rRoom 1%2F2_y2003_m7"));

    // The booking is read back on the bookings and details pages.
    const std::string cal = root.page("page=bookings", "frm_resourceindex=2&frm_month=7&frm_year=2003");
    // showBooking(1) is the second item of the month, since the earlier booking is item 0.
    EXPECT_NE(cal.find("showBooking(1);\"><nobr>9:30am - 11:00am</nobr>"), std::string::npos);
    const std::string details =
        root.page("page=details", "frm_resourceindex=2&frm_month=7&frm_year=2003&frm_bookingindex=1");
    EXPECT_NE(details.find("Room 1/2 Booking"), std::string::npos);
    EXPECT_NE(details.find("Ann &lt;b&gt;"), std::string::npos);
    // "Room 1" is a prefix of "Room 1/2", yet its month file stays empty.
    EXPECT_EQ(root.read_bookings("Room 1", 2003, 7).size(), 0u);
}

TEST(TandrixBooking, ConflictingPeriodsAreRefused) {
    TandrixRoot root;
    root.write_resources({resource("Room 1"), resource("Room 10")});
    // This booking crosses from March 31 into April 1 but is stored only in the March file.
    root.write_bookings("Room 1", 2003, 3, {booking("Ann", "", at(2003, 3, 31, 20), at(2003, 4, 1, 9))});
    // The snapshot is taken before any request, so the last check proves that the accepted cases
    // wrote something.
    const std::string before = root.snapshot();
    struct Case {
        std::string body;
        bool stored;
    } cases[] = {
        {"frm_resource_name=1&" + period(31, 3, 2003, 21, 0, 31, 3, 2003, 22, 0), false},  // inside
        {"frm_resource_name=1&" + period(1, 4, 2003, 8, 0, 1, 4, 2003, 10, 0), false},     // from the next month's file
        {"frm_resource_name=1&" + period(31, 3, 2003, 19, 0, 31, 3, 2003, 20, 15), false}, // overlapping its start
        {"frm_resource_name=2&" + period(31, 3, 2003, 21, 0, 31, 3, 2003, 22, 0), true},   // another resource
        {"frm_resource_name=1&" + period(31, 3, 2003, 19, 0, 31, 3, 2003, 20, 0), true},   // ends when it starts
        {"frm_resource_name=1&" + period(1, 4, 2003, 9, 0, 1, 4, 2003, 10, 0), true},      // starts when it ends
    };
    // The cases run in order, and accepted ones stay stored, so each later case is also checked
    // against the bookings stored before it.
    for (const auto& c : cases) {
        const std::string page = root.page("page=nrb4", c.body);
        EXPECT_EQ(page.find(kNotMade) == std::string::npos, c.stored) << c.body;
        if (!c.stored) {
            EXPECT_NE(page.find("This resource is already booked for part of that time."), std::string::npos);
        }
    }
    // March holds the original booking plus the 19:00 to 20:00 one; April holds only 9:00 to
    // 10:00.
    EXPECT_EQ(root.read_bookings("Room 1", 2003, 3).size(), 2u);
    EXPECT_EQ(root.read_bookings("Room 1", 2003, 4).size(), 1u);
    // Index 2 is "Room 10", whose file is kept apart from "Room 1" even though the names share a
    // prefix.
    EXPECT_EQ(root.read_bookings("Room 10", 2003, 3).size(), 1u);
    EXPECT_NE(root.snapshot(), before);
}

TEST(TandrixBooking, SimultaneousRequestsForOnePeriodStoreOne) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    // Eight people at once (different bookings of the same period).
    std::vector<std::future<ProcessResult>> runs;
    // Eight separate tandrix.exe processes ask for the same hour at once, so only a
    // check-and-store serialised across processes can keep one.
    for (int i = 0; i < 8; ++i)
        runs.push_back(std::async(std::launch::async, [&root, i] {
            const std::string body = "frm_resource_name=1&frm_resource_signoutunder=P" + std::to_string(i) + "&" +
                                     period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0);
            // run_cgi is called directly here so that the exit code can also be checked.
            return run_cgi(root, "tandrix.exe", "page=nrb4", body);
        }));
    int refused = 0;
    for (auto& run : runs) {
        const auto result = run.get();
        EXPECT_EQ(result.exit_code, 0);
        if (result.out.find(kNotMade) != std::string::npos) ++refused;
    }
    // Exactly one request wins; the others see its booking and are refused as a conflict.
    EXPECT_EQ(refused, 7);
    EXPECT_EQ(root.read_bookings("Room 1", 2003, 7).size(), 1u);
}

TEST(TandrixBooking, ImpossibleDatesAndTimesStoreNothing) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    // The first page creates the frame's settings files; without this call those new files would
    // make the snapshot below differ.
    root.page(""); // settings files the frame creates on first use
    const std::string before = root.snapshot();
    struct Case {
        std::string body, says;
    } cases[] = {
        {"frm_resource_name=1&" + period(30, 2, 2003, 9, 0, 30, 2, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(29, 2, 2003, 9, 0, 1, 3, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 13, 2003, 9, 0, 4, 13, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 2003, -1, 0, 4, 7, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 2003, 24, 0, 4, 7, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 2003, 9, 60, 4, 7, 2003, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 0, 9, 0, 4, 7, 0, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 99999, 9, 0, 4, 7, 99999, 10, 0), "not a real date and time"},
        {"frm_resource_name=1&frm_fromdated=4&frm_fromdatem=6&frm_fromdatey=2003", "not a real date and time"},
        {"frm_resource_name=1", "not a real date and time"},
        {"frm_resource_name=1&" + period(4, 7, 2003, 10, 0, 4, 7, 2003, 9, 0), "ends before it starts"},
        {"frm_resource_name=0&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0), "resource was not found"},
        {"frm_resource_name=2&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0), "resource was not found"},
        {"frm_resource_name=-1&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0), "resource was not found"},
        {"frm_resource_name=Room+1&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0), "resource was not found"},
        {"frm_resource_name=99999999999&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0), "resource was not found"},
    };
    for (const auto& c : cases) {
        const std::string page = root.page("page=nrb4", c.body);
        EXPECT_NE(page.find(kNotMade), std::string::npos) << c.body;
        EXPECT_NE(page.find(c.says), std::string::npos) << c.body;
        // Every refusal is still a complete page.
        EXPECT_NE(page.find("</html>"), std::string::npos) << c.body;
    }
    // No refused request, including any that could create a month file, may change the
    // installation set.
    EXPECT_EQ(root.snapshot(), before);
}

TEST(TandrixBooking, NothingIsStoredWithoutPermission) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    // With booking turned off, step 4 falls back to the list page.
    root.set_make_booking(false);
    root.page("");
    const std::string before = root.snapshot();
    const std::string page = root.page("page=nrb4", "frm_resource_name=1&" + period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0));
    EXPECT_NE(page.find("id=\"resourcetable1\""), std::string::npos); // the list page
    // The list page then offers no link to step 1.
    EXPECT_EQ(page.find("page=nrb1"), std::string::npos);              // with no way to book
    EXPECT_EQ(root.snapshot(), before);
}

// Hostile requests: every one gives a whole page and writes nothing.
TEST(TandrixHostile, EveryRequestGivesAWholePageAndWritesNothing) {
    TandrixRoot root;
    // The first resource carries a description and an image path written with backslashes.
    root.write_resources({resource("Room 1", "desc", "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif"),
                          resource("Room 2")});
    std::vector<TimeItem> many;
    // The expression i % 30 spreads the 400 identical 9:00 to 10:00 periods over days 1 to 30, so
    // each day holds 13 or 14 duplicates.
    for (int i = 0; i < 400; ++i) many.push_back(booking("x", "", at(2003, 7, 1 + i % 30, 9), at(2003, 7, 1 + i % 30, 10)));
    root.write_bookings("Room 1", 2003, 7, many);
    // A file that ends inside its first item, and one claiming a huge count.
    std::string torn = encode_time_items({booking("y", "", at(2003, 8, 1, 9), at(2003, 8, 1, 10))});
    // Cutting 7 bytes leaves the file's only item incomplete.
    write_file(root.booking_file("Room 1", 2003, 8), torn.substr(0, torn.size() - 7));
    write_file(root.booking_file("Room 1", 2003, 9), std::string("\x6e\0\0\0\xff\xff\xff\x7f", 8));
    // A booking whose start is not a number.
    TimeItem odd = booking("z", "", at(2003, 10, 1, 9), at(2003, 10, 1, 10));
    // A NaN start cannot be ordered against other times, so date comparisons on it are all false.
    odd.start.days = std::numeric_limits<double>::quiet_NaN();
    root.write_bookings("Room 1", 2003, 10, {odd, booking("w", "", at(2003, 10, 2, 9), at(2003, 10, 2, 10))});
    // The settings files are created before the snapshot is taken.
    root.page("");

    // Each request must give a complete page with no template or error marker, whether its index
    // is out of range, negative, overflowing or non-numeric, its month is torn or odd, or its
    // notes are oversized.
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"", ""},
        {"page=nonsense", "frm_resourceindex=abc"},
        {"page=details", ""},
        {"page=bookings", ""},
        {"page=bookings", "frm_resourceindex=0&frm_month=7&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=-3&frm_month=7&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=99999999999&frm_month=7&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=abc&frm_month=7&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=1&frm_month=13&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=1&frm_month=-1&frm_year=-5"},
        {"page=bookings", "frm_resourceindex=1&frm_month=7&frm_year=99999"},
        {"page=bookings", "frm_resourceindex=1&frm_month=8&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=1&frm_month=9&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=1&frm_month=10&frm_year=2003"},
        {"page=bookings", "frm_resourceindex=1&frm_month=%&frm_year=%%"},
        {"page=details", "frm_resourceindex=1&frm_month=7&frm_year=2003&frm_bookingindex=-1"},
        {"page=details", "frm_resourceindex=1&frm_month=7&frm_year=2003&frm_bookingindex=400"},
        {"page=details", "frm_resourceindex=1&frm_month=7&frm_year=2003&frm_bookingindex=2147483647"},
        {"page=details", "frm_resourceindex=1&frm_month=7&frm_year=2003&frm_bookingindex=xyz"},
        {"page=details", "frm_resourceindex=1&frm_month=8&frm_year=2003&frm_bookingindex=0"},
        {"page=details", "frm_resourceindex=1&frm_month=10&frm_year=2003&frm_bookingindex=0"},
        {"page=details", "frm_resourceindex=3&frm_month=7&frm_year=2003&frm_bookingindex=0"},
        {"page=details", "frm_resourceindex=-1&frm_month=7&frm_year=2003&frm_bookingindex=0"},
        {"page=nrb1", "frm_resourceindex=77"},
        {"page=nrb2", "frm_resource_name=-2"},
        {"page=nrb2", "frm_resource_name=1"},
        {"page=nrb3", "frm_resource_name=abc&frm_fromdated=%00"},
        {"page=nrb3", "frm_resource_name=1&frm_resource_notes=" + std::string(20000, 'n')},
    };
    const std::string before = root.snapshot();
    for (const auto& [query, body] : requests) {
        const std::string page = root.page(query, body);
        EXPECT_NE(page.find("</html>"), std::string::npos) << query << " " << body;
        EXPECT_EQ(page.find("UNKNOWN TAG"), std::string::npos) << query << " " << body;
        EXPECT_EQ(page.find("ERROR 10001"), std::string::npos) << query << " " << body;
    }
    // Reading damaged or odd data must not write or repair any file.
    EXPECT_EQ(root.snapshot(), before);

    // A truncated list file: its whole records only.
    const std::string list = read_file(root.list_file());
    // Appending 700 bytes of 0x05 after the two whole records must show only those two resources.
    write_file(root.list_file(), list + std::string(700, '\x05'));
    const std::string page = root.page("", "");
    EXPECT_NE(page.find("resourcetable2"), std::string::npos);
    EXPECT_EQ(page.find("resourcetable3"), std::string::npos);
    // A missing list file: empty list, drop-down and calendar.
    std::filesystem::remove(root.list_file());
    // The installation set has no list file from here on, so each of these pages has to build on
    // an empty list.
    for (const char* query : {"", "page=bookings", "page=nrb1", "page=details"})
        EXPECT_NE(root.page(query, "frm_resourceindex=1").find("</html>"), std::string::npos) << query;
}

TEST(TandrixHostile, DamagedBookingFilesAreSaidSo) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    // This month file is damaged, and the test uses it to check both reading and refusal.
    write_file(root.booking_file("Room 1", 2003, 8), std::string("\x6e\0\0\0\x05\0\0\0", 8));
    const std::string cal = root.page("page=bookings", "frm_resourceindex=1&frm_month=8&frm_year=2003");
    EXPECT_NE(cal.find("The bookings of August 2003 could not be read."), std::string::npos);
    // The calendar is still drawn under the message.
    EXPECT_NE(cal.find("id=compcal"), std::string::npos);
    // A booking into that month is refused rather than written over it.
    const std::string page = root.page("page=nrb4", "frm_resource_name=1&" + period(4, 8, 2003, 9, 0, 4, 8, 2003, 10, 0));
    // Step 4 refuses the booking, naming the month it could not read, rather than replacing the
    // file.
    EXPECT_NE(page.find("could not be read or written"), std::string::npos);
    EXPECT_NE(page.find("the bookings of August 2003"), std::string::npos);
    // The damaged bytes are left exactly as they were.
    EXPECT_EQ(read_file(root.booking_file("Room 1", 2003, 8)), std::string("\x6e\0\0\0\x05\0\0\0", 8));
    // A damaged file of long ago, or of a later month, is not in the way of a booking.
    EXPECT_EQ(root.page("page=nrb4", "frm_resource_name=1&" + period(4, 10, 2004, 9, 0, 4, 10, 2004, 10, 0)).find(kNotMade),
              std::string::npos);
    // Bookings of June 2003 and of October 2004 are both stored despite the damaged August file.
    EXPECT_EQ(root.page("page=nrb4", "frm_resource_name=1&" + period(4, 6, 2003, 9, 0, 4, 6, 2003, 10, 0)).find(kNotMade),
              std::string::npos);
}

// A last step sent twice (the "Done" page reloaded) stores the booking once
// and says both times that it is made.
TEST(TandrixBooking, ResentLastStepStoresOnceAndSaysDone) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    // The same body, name and period are sent both times.
    const std::string body = "frm_resource_name=1&frm_resource_signoutunder=Ann&frm_resource_notes=Board&" +
                             period(4, 7, 2003, 9, 0, 4, 7, 2003, 10, 0);
    for (int send = 0; send < 2; ++send) {
        const std::string page = root.page("page=nrb4", body);
        // The second sending is not refused as a conflict with the first, and its page still shows
        // the booker's name.
        EXPECT_EQ(page.find(kNotMade), std::string::npos) << send;
        EXPECT_NE(page.find("Ann"), std::string::npos) << send;
    }
    // Only one item is stored for the two sendings.
    EXPECT_EQ(root.read_bookings("Room 1", 2003, 7).size(), 1u);
}
