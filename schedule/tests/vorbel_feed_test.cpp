// The schedule's calendar feed (vorbel.exe?page=ics) run as the web server
// runs it, read back with libical.
#include <gtest/gtest.h>

#include <cstdio>

#include "cgi/tests/ical_parse.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"
#include "schedule/tests/event_items.h"
#include "testsupport/testsupport.h"

namespace {

using namespace vv;
using vv::test::item;
using vv::test::settings_bytes;
using vv::test::tagged;
using vv::test::write_file;

// Checks the schedule's calendar feed end to end: each test writes month files and a settings file
// into a temporary install root, runs vorbel.exe with the query page=ics, and parses the answer
// with the shared iCalendar test parser. The VorbelFeed fixture owns that root. It turns every
// switch on before each test, and a test may rewrite the switches at any point. in_month places
// events relative to the current month so the feed's moving window always covers them. compact
// renders the dates in the same basic form as the parsed start and end, so they can be compared as
// strings. The header constant is the exact prefix the feed must write before the calendar body.
const std::string kCalendarHeader = "Content-Type: text/calendar; charset=utf-8\r\n\r\n";

// A day of the month `step` months from now, at h:mi.
DateTime in_month(int step, int day, int h = 0, int mi = 0) {
    // The current month is read on every call, so all dates in one test share a base unless the
    // month changes while the test runs.
    const DateTimeFields now = DateTime::now().fields();
    // Months are counted from year zero so that a step of any sign carries over the year. For
    // example, month 11 with step 3 gives y*12+13, which is year y+1, month 2; month 1 with step
    // -4 gives year y-1, month 9.
    const int count = now.year * 12 + now.month - 1 + step;
    // count % 12 is 0 to 11 here because count stays positive, so adding 1 gives a month from 1 to
    // 12.
    return DateTime::from_fields({count / 12, count % 12 + 1, day, h, mi, 0, 0});
}

// date_only gives YYYYMMDD, used for all-day events; otherwise it gives YYYYMMDDTHHMMSS with no
// zone suffix.
std::string compact(DateTime d, bool date_only) {
    const DateTimeFields f = d.fields();
    char buf[32];
    if (date_only)
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", f.year, f.month, f.day);
    else
        std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute,
                      f.second);
    return buf;
}

// Each test gets its own install root holding only the vorbel program; the settings and month
// files live under that root.
class VorbelFeed : public ::testing::Test {
  protected:
    // The settings file must exist before any request, because the feed refuses to answer when
    // ShowPage is not TRUE.
    void SetUp() override { switches({}); }
    // Every switch on, except those given.
    void switches(const std::vector<std::pair<std::string, std::string>> &changed) {
        // The full list is rewritten on every call, so a switch changed by an earlier call goes
        // back to TRUE unless it is named again.
        std::vector<std::pair<std::string, std::string>> pairs = {
            {"ShowPage", "TRUE"}, {"UserEdit", "TRUE"}, {"Meeting", "TRUE"},  {"Party", "TRUE"},
            {"Holiday", "TRUE"},  {"PayDay", "TRUE"},   {"PRelease", "TRUE"}, {"Other", "TRUE"}};
        for (auto &[key, value] : pairs)
            for (const auto &[k, v] : changed)
                if (k == key)
                    value = v;
        // The file replaces the whole previous settings file.
        write_file(root_.ini("schedule_config.dat"), settings_bytes(pairs));
    }
    std::string month_file(DateTime in) const {
        const DateTimeFields f = in.fields();
        char name[64];
        // The month is not zero-padded, so March is m3 and not m03; the year always has four
        // digits.
        std::snprintf(name, sizeof name, "/Data/Schedule/MonthlyData/Sch_y%04d_m%d", f.year, f.month);
        return root_.path() + name;
    }
    // Replaces the month file with exactly these items, in this order.
    void write_month(DateTime in, const std::vector<TimeItem> &items) {
        write_file(month_file(in), encode_time_items(items));
    }
    // The whole answer of the feed.
    std::string answer() {
        // Runs with no request body, the way a calendar client fetching the feed URL would.
        const auto r = vv::test::run_cgi(root_, "vorbel.exe", "page=ics");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    vv::test::ParsedCalendar feed() {
        const std::string out = answer();
        // rfind with position 0 is a starts-with test: the header must be the first bytes of the
        // output.
        EXPECT_EQ(out.rfind(kCalendarHeader, 0), 0u) << out.substr(0, 200);
        // The min keeps substr from throwing when the output is shorter than the header, since a
        // failed EXPECT above does not stop the test.
        return vv::test::parse_calendar(out.substr(std::min(out.size(), kCalendarHeader.size())));
    }
    vv::test::InstallRoot root_{{VV_PROGRAM_VORBEL}};
};

// (A stored value cannot hold 0xA1, the byte that marks keys: the resource
// feed's test has it in a resource name.)
const std::string kHostile = "Bring: pens, paper; a \\ backslash\r\nand a second line \xE9 5\x80";
// Expected form of kHostile once it is in the feed: the stored single-byte characters come back as
// their UTF-8 sequences, and CRLF becomes a bare LF after the parser unfolds and unescapes the
// text.
const std::string kHostileUtf8 =
    "Bring: pens, paper; a \\ backslash\nand a second line \xC3\xA9 5\xE2\x82\xAC";

// Eight items are written into the current month's file. Only the six with a known type that start
// in that month may appear, and in file order.
TEST_F(VorbelFeed, AllSixTypesAsTheDetailsPageTitlesAndDescribesThem) {
    // Notes far longer than an iCalendar content line must come through whole, which exercises
    // line folding and unfolding.
    const std::string long_notes(5000, 'n');
    write_month(
        in_month(0, 1),
        {item(tagged({{"type", "meeting"},
                      {"meetingtype", "Face To Face"},
                      {"with", "Bob, Ann"},
                      {"location", "Room 7; floor 2"},
                      {"notes", kHostile}}),
              in_month(0, 3, 14, 30), in_month(0, 3, 16), 0),
         item(tagged({{"type", "party"},
                      {"partytype", ""},
                      {"time", "8 pm"},
                      {"location", "Bar"},
                      {"notes", ""}}),
              in_month(0, 4), in_month(0, 4, 2), 1),
         item(
             tagged({{"type", "prelease"}, {"product", "Widget"}, {"version", "2.0"}, {"notes", long_notes}}),
             in_month(0, 5), in_month(0, 5, 2), 1),
         item(tagged({{"type", "other"}, {"title", ""}, {"notes", "x"}}), in_month(0, 6, 9),
              in_month(0, 6, 10), 0),
         item(tagged({{"type", "payday"}, {"instructions", "Desk 3"}, {"notes", ""}}), in_month(0, 7),
              in_month(0, 7, 2), 1),
         item(tagged({{"type", "holiday"}, {"holidayname", ""}, {"notes", "Closed"}}), in_month(0, 8),
              in_month(0, 8, 2), 1),
         // Not on the site: an unknown type, and an item filed in the wrong month.
         item(tagged({{"type", "birthday"}}), in_month(0, 9), in_month(0, 9, 1), 0),
         item(tagged({{"type", "other"}, {"title", "Stray"}}), in_month(1, 9), in_month(1, 9, 1), 0)});

    // The Stray item starts next month, but it is filed in this month's file. The feed does not
    // list it, although next month falls inside the window.
    const auto cal = feed();
    ASSERT_TRUE(cal.parsed);
    // Six and not eight: the birthday type and the misfiled item are dropped.
    ASSERT_EQ(cal.events.size(), 6u);
    // Items whose last argument is 1 are whole days. Their stored end of 02:00 on the same day
    // comes out as a date-only end on the following day; for example, the party on the 4th ends on
    // the 5th. Timed items keep their exact start and end. An empty party type, title or holiday
    // name falls back to the plain type name. A description has one "Label : value" line per
    // non-empty field.
    const struct {
        std::string summary, description, location, start, end;
    } expected[] = {
        {"Face To Face with Bob, Ann", "Location : Room 7; floor 2\nNotes : " + kHostileUtf8,
         "Room 7; floor 2", compact(in_month(0, 3, 14, 30), false), compact(in_month(0, 3, 16), false)},
        {"Party", "Location : Bar\nTime : 8 pm", "Bar", compact(in_month(0, 4), true),
         compact(in_month(0, 5), true)},
        {"Widget Release", "Version : 2.0\nNotes : " + long_notes, "", compact(in_month(0, 5), true),
         compact(in_month(0, 6), true)},
        {"Scheduled Event", "Notes : x", "", compact(in_month(0, 6, 9), false),
         compact(in_month(0, 6, 10), false)},
        {"Pay Day", "Instructions : Desk 3", "", compact(in_month(0, 7), true),
         compact(in_month(0, 8), true)},
        {"Holiday", "Comments : Closed", "", compact(in_month(0, 8), true), compact(in_month(0, 9), true)},
    };
    // The index is streamed with each failure so a mismatch names the event.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(cal.events[i].summary, expected[i].summary) << i;
        EXPECT_EQ(cal.events[i].description, expected[i].description) << i;
        EXPECT_EQ(cal.events[i].location, expected[i].location) << i;
        EXPECT_EQ(cal.events[i].start, expected[i].start) << i;
        EXPECT_EQ(cal.events[i].end, expected[i].end) << i;
    }

    // A second request gives every event the same UID; no two are alike.
    const auto again = feed();
    // A second run of the program must produce the same number of events, or the UID comparison
    // below would index past the end.
    ASSERT_EQ(again.events.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // UIDs must stay stable between runs so that a subscribing client updates its events
        // instead of duplicating them.
        EXPECT_EQ(again.events[i].uid, cal.events[i].uid);
        // Pairwise check against every earlier event, so all six UIDs are distinct.
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_NE(cal.events[i].uid, cal.events[k].uid);
    }
}

// One item is written in each of the months 4 and 3 back and 12 and 13 ahead, plus two in the
// current month. Only months 3 back through 12 ahead are expected, listed in order of date.
TEST_F(VorbelFeed, CoversThreeMonthsBackToTwelveAheadAndFollowsTheSwitches) {
    // Only the title varies, so the summary shows which month an item came from.
    const auto other = [](const std::string &title) { return tagged({{"type", "other"}, {"title", title}}); };
    for (const int step : {-4, -3, 12, 13})
        write_month(in_month(step, 2), {item(other("Month " + std::to_string(step)), in_month(step, 2, 9),
                                             in_month(step, 2, 10), 0)});
    // An empty meeting type gives the summary Meeting, which is what lets the switch test below
    // find it.
    write_month(in_month(0, 2), {item(tagged({{"type", "meeting"}, {"meetingtype", ""}}), in_month(0, 2, 9),
                                      in_month(0, 2, 10), 0),
                                 item(other("Kept"), in_month(0, 3, 9), in_month(0, 3, 10), 0)});
    // Each call runs the program again, so the list reflects whatever switches were written last.
    auto summaries = [&] {
        std::vector<std::string> s;
        for (const auto &e : feed().events)
            s.push_back(e.summary);
        return s;
    };
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Month -3", "Meeting", "Kept", "Month 12"}));

    // Turning Meeting off removes only the meeting; the other types stay on.
    switches({{"Meeting", "FALSE"}});
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Month -3", "Kept", "Month 12"}));
    // This call resets Meeting to TRUE, because switches rewrites every key. So only the meeting
    // remains, with Other off.
    switches({{"Other", "FALSE"}});
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Meeting"}));
}

// An unreadable month does not spoil the rest of the feed: its events are skipped and one note
// names the month.
TEST_F(VorbelFeed, ADamagedMonthIsLeftOutAndSaid) {
    write_month(in_month(0, 2), {item(tagged({{"type", "other"}, {"title", "Fine"}}), in_month(0, 2, 9),
                                      in_month(0, 2, 10), 0)});
    // The length is given because the bytes hold NULs, and a std::string built from a C string
    // would stop at the first one.
    write_file(month_file(in_month(1, 1)), std::string("\x05\x00\x00\x00garbage", 11));
    const auto cal = feed();
    ASSERT_TRUE(cal.parsed);
    ASSERT_EQ(cal.events.size(), 1u);
    EXPECT_EQ(cal.events[0].summary, "Fine");
    ASSERT_EQ(cal.notes.size(), 1u);
    // The note is built from the same month names the site uses, so it matches in any month the
    // test runs.
    const DateTimeFields next = in_month(1, 1).fields();
    EXPECT_EQ(cal.notes[0], "The events of " + month_name_of(next.month) + " " + std::to_string(next.year) +
                                " could not be read and are left out.");
}

// With ShowPage off, the program answers with an HTML refusal instead of a calendar, and none of
// the schedule's data appears.
TEST_F(VorbelFeed, WithTheSchedulePageSwitchedOffTheFeedIsRefused) {
    write_month(in_month(0, 2), {item(tagged({{"type", "other"}, {"title", "Secret"}}), in_month(0, 2, 9),
                                      in_month(0, 2, 10), 0)});
    // Every other switch stays TRUE, so ShowPage alone causes the refusal.
    switches({{"ShowPage", "FALSE"}});
    const std::string out = answer();
    // The HTML content type, not the calendar one, starts the answer.
    EXPECT_EQ(out.rfind("Content-Type: text/html\r\n\r\n", 0), 0u);
    EXPECT_NE(out.find("The company schedule is not shown on this site."), std::string::npos);
    // The event title and the calendar wrapper must both be absent, so no data leaks through the
    // refusal page.
    EXPECT_EQ(out.find("Secret"), std::string::npos);
    EXPECT_EQ(out.find("BEGIN:VCALENDAR"), std::string::npos);
}

} // namespace
