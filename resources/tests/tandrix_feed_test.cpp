// A resource's calendar feed (tandrix.exe?page=ics&resource=NAME) and its
// "Subscribe" link, run as processes and read back with libical.
#include <gtest/gtest.h>

#include "cgi/ical_feed.h"
#include "cgi/tests/ical_parse.h"
#include "foundation/tesmon_standard_functions.h"
#include "resources/tests/tandrix_fixture.h"

using namespace vv;
using namespace vv::test;

namespace {

// The answer must start with exactly this header; feed() tests it as a prefix and cuts off this
// many bytes before parsing the rest.
const std::string kCalendarHeader = "Content-Type: text/calendar; charset=utf-8\r\n\r\n";

// A day of the month `step` months from now, at h:mi.
DateTime in_month(int step, int day, int h = 0, int mi = 0) {
    // Counts months from year zero with the month made zero-based, adds step, then splits the
    // count back. Example: now in month 1 of year Y and step -2 give count Y*12 - 2, which is
    // month 11 of year Y-1.
    const DateTimeFields now = DateTime::now().fields();
    const int count = now.year * 12 + now.month - 1 + step;
    return at(count / 12, count % 12 + 1, day, h, mi);
}
// The first of that month, used only for its year and month, which name a monthly booking file.
DateTimeFields month_of(int step) {
    return in_month(step, 1).fields();
}

// Gives YYYYMMDDTHHMMSS, the form the parsed events' start and end strings are compared in. A
// booking at 9:15 ends in T091500.
std::string compact(DateTime d) {
    const DateTimeFields f = d.fields();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

// The whole answer to `query`.
std::string answer(const TandrixRoot &root, const std::string &query) {
    // A nonzero exit fails the test and shows the program's error output. The output is still
    // returned, so the later checks can show what came back.
    const auto r = run_cgi(root, "tandrix.exe", query);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out;
}

ParsedCalendar feed(const TandrixRoot &root, const std::string &query) {
    const std::string out = answer(root, query);
    EXPECT_EQ(out.rfind(kCalendarHeader, 0), 0u) << out.substr(0, 300);
    // std::min stops substr from throwing when the answer is shorter than the header, for example
    // empty after a crash. The parser then gets an empty string.
    return parse_calendar(out.substr(std::min(out.size(), kCalendarHeader.size())));
}

// The feed address of the bookings page's "Subscribe" link, as a browser
// reads it from the attribute.
std::string subscribe_query(const std::string &page) {
    // The link is found by its whole opening tag, with the attributes in this order. If it is
    // missing, the result is empty, and the caller asserts that it is not.
    const std::string marker = "<a id=\"vv-subscribe\" class=\"black_link\" href=\"";
    const auto at_link = page.find(marker);
    if (at_link == std::string::npos)
        return "";
    const auto start = at_link + marker.size();
    std::string href = page.substr(start, page.find('"', start) - start);
    // Turns each &amp; back into & the way a browser reads the attribute; no other entity is
    // decoded. The next search starts at p + 1, past the & just written.
    for (std::size_t p = href.find("&amp;"); p != std::string::npos; p = href.find("&amp;", p + 1))
        href.replace(p, 5, "&");
    const std::string exe = "tandrix.exe?";
    EXPECT_EQ(href.rfind(exe, 0), 0u) << href;
    // Only the query after "tandrix.exe?" is returned, ready for feed().
    return href.substr(exe.size());
}

} // namespace

TEST(TandrixFeed, AResourceWithAHostileNameGivesItsBookingsAsTheDetailsPageSaysThem) {
    TandrixRoot root;
    // The name holds characters that matter in HTML attributes, query strings and iCalendar text,
    // and a byte above 0x7F that the feed must give as UTF-8 converted from cp1252.
    const std::string name = "Room \"A\"/1, x; y & z=\xA1";
    // The notes hold a semicolon, comma, backslash and CR LF, and a 5000-character run that makes
    // one very long line, which must come back whole.
    const std::string notes = "Bring: pens, paper; a \\ backslash\r\nline two " + std::string(5000, 'n');
    root.write_resources({resource("Room 1"), resource(name)});
    const auto now = month_of(0), far_back = month_of(-5);
    root.write_bookings(name, now.year, now.month,
                        {booking("Ann, \"B\"", notes, in_month(0, 3, 9, 15), in_month(0, 3, 10, 45)),
                         booking("", "", in_month(0, 20, 8), in_month(0, 22, 17))});
    // Filed in an earlier month but running into the feed's months; and one
    // wholly before them.
    root.write_bookings(name, far_back.year, far_back.month,
                        {booking("Long", "", in_month(-5, 1, 9), in_month(-2, 2, 9)),
                         booking("Old", "", in_month(-5, 2, 9), in_month(-5, 2, 10))});
    root.write_bookings("Room 1", now.year, now.month,
                        {booking("Other room", "", in_month(0, 4, 9), in_month(0, 4, 10))});

    // frm_resourceindex counts from 1, so 2 picks the hostile name. The feed query is read from
    // that page's Subscribe link rather than built by hand.
    const std::string page = root.page("page=bookings", "frm_resourceindex=2");
    const std::string query = subscribe_query(page);
    ASSERT_FALSE(query.empty()) << page;
    const auto cal = feed(root, query);
    ASSERT_TRUE(cal.parsed);
    EXPECT_EQ(cal.name, cgi::utf8_from_cp1252(name + " Bookings"));
    // The events come in start order: Long from the earlier month's file, then the bookings of
    // days 3 and 20. Old ends before the feed's months and is absent.
    ASSERT_EQ(cal.events.size(), 3u);
    const std::string title = cgi::utf8_from_cp1252(name + " Booking");
    EXPECT_EQ(cal.events[0].summary, title);
    EXPECT_EQ(cal.events[0].start, compact(in_month(-5, 1, 9)));
    EXPECT_EQ(cal.events[0].description, "Signed Out Under : Long");
    EXPECT_EQ(cal.events[1].summary, title);
    EXPECT_EQ(cal.events[1].start, compact(in_month(0, 3, 9, 15)));
    EXPECT_EQ(cal.events[1].end, compact(in_month(0, 3, 10, 45)));
    // The CR LF in the notes comes back as a single newline, and an empty notes field leaves out
    // the Notes line.
    EXPECT_EQ(cal.events[1].description,
              "Signed Out Under : Ann, \"B\"\nNotes : Bring: pens, paper; a \\ backslash\nline two " +
                  std::string(5000, 'n'));
    EXPECT_EQ(cal.events[2].description, "");
    EXPECT_EQ(cal.events[2].end, compact(in_month(0, 22, 17)));

    // A second request with nothing changed must give the same UIDs. Two different bookings must
    // have different UIDs.
    const auto again = feed(root, query);
    ASSERT_EQ(again.events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(again.events[i].uid, cal.events[i].uid);
    EXPECT_NE(cal.events[1].uid, cal.events[2].uid);
    // The other resource's feed has its own booking only.
    const auto other = feed(root, "page=ics&resource=Room+1");
    // The + in the query decodes to a space, so that request asks for Room 1 by name.
    ASSERT_EQ(other.events.size(), 1u);
    EXPECT_EQ(other.events[0].description, "Signed Out Under : Other room");
}

TEST(TandrixFeed, ADamagedMonthIsLeftOutAndSaid) {
    TandrixRoot root;
    root.write_resources({resource("Van")});
    const auto now = month_of(0), next = month_of(1);
    root.write_bookings("Van", now.year, now.month,
                        {booking("Ann", "", in_month(0, 3, 9), in_month(0, 3, 10))});
    // The next month's file is damaged. The feed still answers with this month's single event and
    // one note that names the unreadable month.
    write_file(root.booking_file("Van", next.year, next.month), std::string("\x07\x00\x00\x00junk", 8));
    const auto cal = feed(root, "page=ics&resource=Van");
    ASSERT_TRUE(cal.parsed);
    ASSERT_EQ(cal.events.size(), 1u);
    ASSERT_EQ(cal.notes.size(), 1u);
    EXPECT_EQ(cal.notes[0], "The bookings of " + month_name_of(next.month) + " " + std::to_string(next.year) +
                                " could not be read and are left out.");
}

TEST(TandrixFeed, RefusedForAnUnknownResourceAndWhileBookingsAreNotShown) {
    TandrixRoot root;
    root.write_resources({resource("Van")});
    // A refusal is an HTML page that holds the reason and no calendar at all.
    const auto refused = [&](const std::string &query, const std::string &why) {
        const std::string out = answer(root, query);
        EXPECT_EQ(out.rfind("Content-Type: text/html\r\n\r\n", 0), 0u) << query;
        EXPECT_NE(out.find(why), std::string::npos) << query << "\n" << out;
        EXPECT_EQ(out.find("BEGIN:VCALENDAR"), std::string::npos);
    };
    refused("page=ics&resource=Vans", "There is no resource of that name.");
    // Names are matched exactly, so a different case is refused like a wrong name.
    refused("page=ics&resource=van", "There is no resource of that name.");
    refused("page=ics", "There is no resource of that name.");
    // Each pass turns off one of ShowPage and ViewBooking and leaves the others TRUE. Either one
    // alone is enough to refuse the feed, even with MakeBooking TRUE.
    for (const auto &[key, value] :
         std::vector<std::pair<std::string, std::string>>{{"ShowPage", "FALSE"}, {"ViewBooking", "FALSE"}}) {
        std::vector<std::pair<std::string, std::string>> pairs = {
            {"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "TRUE"}};
        for (auto &p : pairs)
            if (p.first == key)
                p.second = value;
        write_file(root.ini("resource_config.dat"), settings_bytes(pairs));
        refused("page=ics&resource=Van", "The bookings of the company resources are not shown on this site.");
    }
}
