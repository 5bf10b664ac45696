// The schedule pages program run as the web server runs it: in the cgi-bin
// folder of a temporary install root, with a CGI environment and a body.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"
#include "schedule/tests/event_items.h"
#include "testsupport/testsupport.h"

namespace {

using namespace vv;
namespace fs = std::filesystem;
using vv::test::read_file;
using vv::test::item;
using vv::test::settings_bytes;
using vv::test::tagged;
using vv::test::write_file;

// Drives the schedule pages program through every page it serves, checking the HTML it writes and
// the month files it reads and stores. The Vorbel fixture gives each test a fresh install root and
// turns all switches on; tests rewrite the settings file as they need. The pages form one flow:
// the month view (no page) and the event details, then the add steps nse1 to nse4, which pass the
// form fields along and store the event only at nse4. Each helper run through page() must exit
// with status 0 and write a whole page, from the HTML header through a closing tag, whatever input
// it gets.
const std::string kHeader = "Content-Type: text/html\r\n\r\n";

// Seconds are always zero, matching what the add form can produce.
DateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return DateTime::from_fields({y, m, d, h, min, 0, 0});
}

// Each test runs the real executable in a fresh install root, so settings and month files never
// leak from one test to another.
class Vorbel : public ::testing::Test {
  protected:
    // All switches on, including UserEdit, so the add steps work unless a test turns them off.
    void SetUp() override {
        schedule_settings({{"ShowPage", "TRUE"},
                           {"UserEdit", "TRUE"},
                           {"Meeting", "TRUE"},
                           {"Party", "TRUE"},
                           {"Holiday", "TRUE"},
                           {"PayDay", "TRUE"},
                           {"PRelease", "TRUE"},
                           {"Other", "TRUE"}});
    }
    // Writes exactly the given pairs, so any switch not named is absent from the file. The tests
    // below expect an absent UserEdit to act as adding switched off.
    void schedule_settings(const std::vector<std::pair<std::string, std::string>> &pairs) {
        write_file(root_.ini("schedule_config.dat"), settings_bytes(pairs));
    }
    // The month is not zero-padded, so the name matches what the program writes, as AddingStores
    // checks byte for byte.
    std::string month_file(int year, int month) const {
        char name[64];
        std::snprintf(name, sizeof name, "/Data/Schedule/MonthlyData/Sch_y%04d_m%d", year, month);
        return root_.path() + name;
    }
    void write_month(int year, int month, const std::vector<TimeItem> &items) {
        write_file(month_file(year, month), encode_time_items(items));
    }
    // Decodes the stored bytes with the same routine the program's own format uses, so tests
    // compare TimeItems and not raw bytes.
    std::vector<TimeItem> read_month(int year, int month) {
        return decode_time_items(read_file(month_file(year, month)));
    }
    // Runs the program; checks that it wrote a whole page; returns the page.
    std::string page(const std::string &query, const std::string &body = "") {
        // The query and body are logged with every failure, because one test sends many different
        // requests.
        const auto r = vv::test::run_cgi(root_, "vorbel.exe", query, body);
        EXPECT_EQ(r.exit_code, 0) << query << " " << body << "\n" << r.err;
        // rfind at 0 checks that the header is the first thing written.
        EXPECT_EQ(r.out.rfind(kHeader, 0), 0u) << query << " " << body;
        // Nine is the length of "</html>\r\n". The size check keeps substr from starting at a
        // negative offset on a short output.
        EXPECT_GE(r.out.size(), 9u);
        if (r.out.size() >= 9) {
            EXPECT_EQ(r.out.substr(r.out.size() - 9), "</html>\r\n") << query << " " << body;
        }
        // Returns only the HTML after the header, or an empty string when the output is no longer
        // than the header, so later find() calls fail cleanly.
        return r.out.size() > kHeader.size() ? r.out.substr(kHeader.size()) : std::string();
    }
    // The month files (not their lock companions).
    std::vector<std::string> month_files() const {
        // A folder that does not exist yet means no month has ever been stored, and gives an empty
        // list.
        std::vector<std::string> names;
        const fs::path folder = root_.path() + "/Data/Schedule/MonthlyData";
        // Lock companions end in .lck and are skipped, so the count is of month files only.
        if (fs::exists(folder))
            for (const auto &e : fs::directory_iterator(folder))
                if (e.path().extension() != ".lck")
                    names.push_back(e.path().filename().string());
        return names;
    }

    // The install root is built with only the vorbel program in its cgi-bin.
    vv::test::InstallRoot root_{{VV_PROGRAM_VORBEL}};
};

// The month and year selects come after the calendar table, so both searches start at
// "id=compcal". This keeps a selected option elsewhere on the page from counting.
bool shows_month(const std::string &html, int month, int year) {
    const auto cal = html.find("id=compcal");
    if (cal == std::string::npos)
        return false;
    // The month option shows its name and has the month number as its value; the year option shows
    // the year itself.
    return html.find("<option selected value=" + std::to_string(month) + ">" + month_name_of(month) +
                         "</option>",
                     cal) != std::string::npos &&
           html.find("<option selected value=" + std::to_string(year) + ">" + std::to_string(year) +
                         "</option>",
                     cal) != std::string::npos;
}

// With no form, the program draws the current month inside the site frame, with the schedule tab
// and its subtabs.
TEST_F(Vorbel, StartPageShowsTheCurrentMonthInTheSiteFrame) {
    const DateTimeFields today = DateTime::now().fields();
    const std::string html = page("");
    EXPECT_TRUE(shows_month(html, today.month, today.year));
    // The site's pages are single-byte encoded, unlike the feed's UTF-8.
    EXPECT_NE(html.find("<meta charset=\"windows-1252\">"), std::string::npos);
    EXPECT_NE(html.find("<meta name=\"viewport\""), std::string::npos);
    EXPECT_NE(html.find("<td><img border=\"0\" width=\"160\" height=\"25\" "
                        "src=\"../Images/System/System_tab_vorbel_on.gif\"></td>"),
              std::string::npos);
    EXPECT_NE(html.find("class=\"vv-subtab_sel\" href=\"vorbel.exe\">Calendar"), std::string::npos);
    EXPECT_NE(html.find("href=\"vorbel.exe?page=nse1\">Add an Event"), std::string::npos);
    // Neither marker may remain once the page is built from its templates.
    EXPECT_EQ(html.find("UNKNOWN TAG"), std::string::npos);
    EXPECT_EQ(html.find("<SERVER"), std::string::npos);
    // The month grid as drawn for the month view.
    EXPECT_NE(
        html.find("<table border=1px cellspacing=0 cellpadding=0 width=95% height=85% bordercolor=#000000 "
                  "name=compcal id=compcal style=\"border-collapse:collapse;\"><tr bgcolor=#000080 "
                  "style=\"border:0;\"  bordercolor=#000000 height=1 >"),
        std::string::npos);
    EXPECT_NE(html.find("<a border=0 href=\"javascript:prevMonth();\"><img border=0 "
                        "src=\"../Images/System/System_cal_arrow_big_left.gif\"></a>"),
              std::string::npos);
    EXPECT_NE(html.find("<a border=0 href=\"javascript:nextMonth();\"><img border=0 "
                        "src=\"../Images/System/System_cal_arrow_big_right.gif\"></a>&nbsp;</nobr>"),
              std::string::npos);
    EXPECT_NE(html.find("<select name=\"frm_month\" onchange=\"javascript:loadMonthYear();\">"),
              std::string::npos);
    // Sampling one weekday heading confirms the grid's header row was drawn.
    EXPECT_NE(html.find(">Wednesday</td>"), std::string::npos);
}

// The number in showEvent(i) is the item's index in the month file, not among the shown events.
// Indexes 4, 5 and 6 are skipped and 7 still appears.
TEST_F(Vorbel, MonthViewListsShownEventsOnTheirDays) {
    // The file holds eight items. They include a capitalised type, a type the site does not know,
    // an item that starts in April, and a release that starts on the 31st and ends on April 1.
    write_month(
        2003, 3,
        {item(tagged({{"type", "meeting"}, {"meetingtype", "Face To Face"}, {"with", "Bo"}}),
              at(2003, 3, 5, 14, 30), at(2003, 3, 5, 15), 0),
         item(tagged({{"type", "holiday"}, {"holidayname", "Spring"}}), at(2003, 3, 5), at(2003, 3, 5, 2), 1),
         item(tagged({{"type", "party"}, {"partytype", "<b>Big</b> & loud"}}), at(2003, 3, 20),
              at(2003, 3, 20, 2), 1),
         item(tagged({{"type", "Meeting"}, {"meetingtype", ""}}), at(2003, 3, 21, 9), at(2003, 3, 21, 10), 0),
         item(tagged({{"type", "payday"}}), at(2003, 3, 22), at(2003, 3, 22, 2), 1),
         item(tagged({{"type", "birthday"}}), at(2003, 3, 23), at(2003, 3, 23, 2), 1),
         item(tagged({{"type", "other"}, {"title", "Moved"}}), at(2003, 4, 2), at(2003, 4, 2, 2), 0),
         item(tagged({{"type", "prelease"}, {"product", "Widget"}}), at(2003, 3, 31), at(2003, 4, 1), 1)});
    // PayDay is off; no ShowPage or UserEdit is written, and the month view is still drawn.
    schedule_settings({{"Meeting", "TRUE"},
                       {"Party", "TRUE"},
                       {"Holiday", "TRUE"},
                       {"PayDay", "FALSE"},
                       {"PRelease", "TRUE"},
                       {"Other", "TRUE"}});
    // The body picks the month: frm_month is 1-based here.
    const std::string html = page("", "frm_month=3&frm_year=2003");
    EXPECT_TRUE(shows_month(html, 3, 2003));

    // The markup of one day entry: an icon and a title, both linking to showEvent with the file
    // index.
    const auto entry = [](int i, const std::string &type, const std::string &title) {
        const std::string link = "<a border=0 href=\"javascript:showEvent(" + std::to_string(i) + ");\">";
        return "<table cellspacing=2 cellpadding=0 width=100%><tr><td>" + link +
               "<img border=0 src=\"../Images/System/System_schedule_" + type +
               "_1.gif\"></a></td>"
               "<td width=100% style=\"font-size:11px;\">" +
               link + title + "</a></td></tr></table>";
    };
    // Several events on one day share a single scrolling span.
    const std::string span = "<span style=\"width:100%;height:100%;overflow-y:auto;text-overflow:ellipsis;"
                             "overflow-x:hidden;position:absolute;clip: rect(0px 100% 100% 0px)\">";
    // Two events on the 5th, in file order, in one scrolling span beside the day number.
    EXPECT_NE(
        html.find(">5</td><td rowspan=2 width=100% height=100% style=\"text-align:left;vertical-align:top;"
                  "border-width:0;\">" +
                  span + entry(0, "meeting", "Face To Face") + entry(1, "holiday", "Holiday") +
                  "</span></td>"),
        std::string::npos);
    // The party type is HTML-escaped in the title, so the markup in the stored text stays inert.
    EXPECT_NE(html.find(entry(2, "party", "&lt;b&gt;Big&lt;/b&gt; &amp; loud")), std::string::npos);
    // An empty meeting type gives the title Meeting.
    EXPECT_NE(html.find(entry(3, "meeting", "Meeting")),
              std::string::npos); // "Meeting": lowered for the switch
    EXPECT_NE(html.find(entry(7, "prelease", "Widget Release")), std::string::npos);
    // A switched-off type keeps its index but is not drawn.
    EXPECT_EQ(html.find("showEvent(4)"), std::string::npos); // pay days switched off
    EXPECT_EQ(html.find("showEvent(5)"), std::string::npos); // not a site type
    EXPECT_EQ(html.find("showEvent(6)"), std::string::npos); // starts in another month
    // A day with no events gets a non-breaking space in its cell.
    EXPECT_NE(
        html.find(">6</td><td rowspan=2 width=100% height=100% style=\"text-align:left;vertical-align:top;"
                  "border-width:0;\">&nbsp;</td>"),
        std::string::npos);
}

// The details page picks one item by month, year and file index. It shows every field,
// HTML-escaped, with CRLF turned into <br>, and its times in words.
TEST_F(Vorbel, DetailsOfOneEvent) {
    // The location holds a script tag, to check that no field reaches the page unescaped.
    write_month(2003, 3,
                {item(tagged({{"type", "meeting"},
                              {"meetingtype", "Net Meeting"},
                              {"with", "Ann & Bo"},
                              {"location", "<script>alert(1)</script>"},
                              {"notes", "line 1\r\nline 2"}}),
                      at(2003, 3, 5, 14, 30), at(2003, 3, 5, 15, 45), 0),
                 item(tagged({{"type", "party"}, {"partytype", ""}, {"time", "6 pm"}, {"notes", ""}}),
                      at(2003, 3, 7), at(2003, 3, 7, 2), 1),
                 item(tagged({{"type", "payday"}, {"instructions", "Front desk"}}), at(2003, 3, 28),
                      at(2003, 3, 28, 2), 1)});
    // Only PayDay is written, and it is FALSE. The details page still shows the pay day below.
    schedule_settings({{"PayDay", "FALSE"}});
    // One label and value row, the way the details and confirmation templates lay it out.
    const auto row = [](const std::string &label, const std::string &value) {
        return "<tr valign=top><td align=right><span class=color_style1><nobr>" + label +
               "</nobr></span></td><td width=4></td><td width=100%><span class=color_style2>" + value +
               "</span></td></tr>\n";
    };
    // 14:30 to 15:45 is written as "2:30 pm" and "3:45 pm"; the heading joins the meeting type and
    // the escaped "with" field.
    std::string html = page("page=details", "frm_month=3&frm_year=2003&frm_event=0");
    EXPECT_NE(
        html.find(
            "<table width=95% cellspacing=0>\n<tr><td colspan=3><table cellspacing=0 cellpadding=4><tr><td>"
            "<img border=0 src=\"../Images/System/System_schedule_meeting_1.gif\"></td><td><span "
            "class=heading>Net Meeting with Ann &amp; Bo</span></td></tr></table></td></tr>\n" +
            row("Start Time :", "March 5, 2003 at 2:30 pm") + row("End Time :", "March 5, 2003 at 3:45 pm") +
            row("Location : ", "&lt;script&gt;alert(1)&lt;/script&gt;") +
            row("Notes : ", "line 1<br>line 2") +
            "<tr><td colspan=3><br><a border=0 href=\"javascript:history.go(-1);\"><img border=0 "
            "src=\"../Images/System/System_empdir_arrow_left_transparent.gif\"> Back</a></td></tr>\n"
            "</table>"),
        std::string::npos);
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_NE(html.find("class=\"vv-subtab_sel\" href=\"vorbel.exe\">Calendar"), std::string::npos);

    // An all-day party shows only "For :" with a date, has no Location row because none was
    // stored, and has no Notes row because its notes are empty.
    html = page("page=details", "frm_month=3&frm_year=2003&frm_event=1");
    EXPECT_NE(html.find("<span class=heading>Party</span>"), std::string::npos);
    EXPECT_NE(html.find(row("For : ", "March 7, 2003") + row("Time : ", "6 pm") + "<tr><td colspan=3><br>"),
              std::string::npos);

    // A type switched off for the month view is still shown by its number.
    html = page("page=details", "frm_month=3&frm_year=2003&frm_event=2");
    EXPECT_NE(html.find("<span class=heading>Pay Day</span>"), std::string::npos);
    EXPECT_NE(html.find(row("Instructions : ", "Front desk")), std::string::npos);

    // Index 3 is one past the end of a three-item file.
    html = page("page=details", "frm_month=3&frm_year=2003&frm_event=3");
    EXPECT_NE(html.find("This event is no longer on the schedule."), std::string::npos);
    // April has no file. The page then shows neither an event table nor a note.
    html = page("page=details", "frm_month=4&frm_year=2003&frm_event=0");
    EXPECT_EQ(html.find("<table width=95%"), std::string::npos);
    EXPECT_EQ(html.find("vv-note"), std::string::npos);
}

// With UserEdit absent, each add step falls back to the current month view without the add link. A
// step sent with a full form also says that adding is off, and no month file is written.
TEST_F(Vorbel, WithoutUserEditTheFormStepsShowTheMonthAndAddNothing) {
    // Only Meeting is written, so UserEdit is absent.
    schedule_settings({{"Meeting", "TRUE"}});
    const DateTimeFields today = DateTime::now().fields();
    // A complete meeting form, as a step would receive it from a form opened while adding was
    // still allowed.
    const std::string add =
        "frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=10"
        "&frm_fromtimem=0&frm_todated=5&frm_todatem=2&frm_todatey=2003&frm_totimeh=11&frm_totimem=0";
    // None of the four steps may show the bad-month note, because these requests send no
    // frm_month.
    for (const char *p : {"nse1", "nse2", "nse3", "nse4"}) {
        std::string html = page(std::string("page=") + p);
        EXPECT_TRUE(shows_month(html, today.month, today.year)) << p;
        EXPECT_EQ(html.find("Add an Event</a>"), std::string::npos) << p;
        EXPECT_EQ(html.find("There is no such month"), std::string::npos) << p;
        // A step sent from a form opened before adding was switched off.
        html = page(std::string("page=") + p, add);
        EXPECT_TRUE(shows_month(html, today.month, today.year)) << p;
        EXPECT_NE(html.find("Adding events to the company schedule is switched off."), std::string::npos)
            << p;
        EXPECT_EQ(html.find("There is no such month"), std::string::npos) << p;
    }
    // Even nse4 with a complete form must write nothing.
    EXPECT_TRUE(month_files().empty());
}

// Step 1 lists only the switched-on types that users may add, keeping their fixed values (0
// meeting, 1 party, 2 release, 3 other). Holiday and PayDay are never offered. When no type is
// left, a message replaces the list.
TEST_F(Vorbel, EventTypeListFollowsTheSwitches) {
    // Each case pairs the switches with the exact list markup expected.
    struct Case {
        std::vector<std::pair<std::string, std::string>> switches;
        std::string list;
    } cases[] = {
        {{{"Meeting", "FALSE"}, {"Party", "TRUE"}, {"PRelease", "TRUE"}, {"Other", "TRUE"}},
         "<select onchange=\"javascript:changeEventType();\" name=\"frm_event_type\">"
         "   <option value=\"1\">Party</option>\n   <option value=\"2\">Product Release</option>\n"
         "   <option value=\"3\">Other</option>\n</select>"},
        {{{"Meeting", "TRUE"}, {"Other", "TRUE"}},
         "<select onchange=\"javascript:changeEventType();\" name=\"frm_event_type\">"
         "   <option value=\"0\">Meeting</option>\n   <option value=\"3\">Other</option>\n</select>"},
        {{{"Holiday", "TRUE"}, {"PayDay", "TRUE"}},
         "No Events Can Be Scheduled At This Time. Contact Admin if this is not correct."},
    };
    // schedule_settings replaces the whole file, so each case starts from only its own switches.
    for (const Case &c : cases) {
        auto switches = c.switches;
        // UserEdit is added to every case so that step 1 is shown at all.
        switches.emplace_back("UserEdit", "TRUE");
        schedule_settings(switches);
        // The meeting-type list does not depend on the switches and runs from value 0 to 9.
        const std::string html = page("page=nse1");
        EXPECT_NE(html.find(c.list), std::string::npos) << c.list;
        EXPECT_NE(
            html.find("<select  name=\"frm_meeting_type\">   <option value=\"0\">General Meeting</option>\n"),
            std::string::npos);
        EXPECT_NE(html.find("   <option value=\"9\">Other</option>\n</select>"), std::string::npos);
        EXPECT_NE(html.find("class=\"vv-subtab_sel\" href=\"vorbel.exe?page=nse1\""), std::string::npos);
    }
}

// Step 2 draws the time selectors for meetings and other events, and a single date calendar for
// parties and releases. A missing type acts as a meeting.
TEST_F(Vorbel, SecondStepDependsOnTheEventType) {
    // all_day tells whether the type uses the date-only calendar instead of the time selector.
    struct Case {
        const char *type;
        bool all_day;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3", false}, {"", false}};
    // The sent "with" value is URL-encoded, so the test can check how it is carried on.
    for (const Case &c : cases) {
        const std::string html =
            page("page=nse2", std::string("frm_event_type=") + c.type + "&frm_meeting_with=Ann+%26+Bo");
        // ts1 is the start time selector, present only for timed types.
        EXPECT_EQ(html.find("<div id=\"ts1\" ") != std::string::npos, !c.all_day) << c.type;
        EXPECT_EQ(
            html.find(
                "<table border=1px cellspacing=0 cellpadding=0 width=300 height=250 bordercolor=#000000 "
                "name=cal1 id=cal1 style=\"border-collapse:collapse;\">") != std::string::npos,
            c.all_day)
            << c.type;
        EXPECT_NE(html.find("var cal1ShowToday = true;\nvar cal1TodayCol = \"#CCCCFF\";"), std::string::npos);
        EXPECT_NE(html.find("function setCalDay(cal, day)"), std::string::npos);
        // Fields of step 1 travel on, encoded.
        EXPECT_NE(html.find("name=\"frm_meeting_with\" data-q=\"Ann%20%26%20Bo\""), std::string::npos);
    }
    // A timed event gets a second, smaller calendar for the end date, plus the script for both
    // time selectors.
    const std::string timed = page("page=nse2", "frm_event_type=0");
    EXPECT_NE(
        timed.find("<table border=1px cellspacing=0 cellpadding=0 width=150 height=110 bordercolor=#000000 "
                   "name=cal2 id=cal2 "),
        std::string::npos);
    EXPECT_NE(timed.find("var ts1LastSpan;"), std::string::npos);
    EXPECT_NE(timed.find("var ts2Min;"), std::string::npos);
    EXPECT_NE(timed.find("onTSChange(timeselect);"), std::string::npos);
    EXPECT_NE(timed.find("onCalChange(cal);"), std::string::npos);
}

// Step 3 echoes the form as rows, with numbers turned into names and text escaped. Form months are
// 0-based and hours run 1 to 24: month 2 is March and hour 15 is 2:30 pm, so the worked start is
// March 5, 2003 at 2:30 pm.
TEST_F(Vorbel, ConfirmationShowsTheFormEscaped) {
    // frm_meeting_type=1 is shown as Face To Face, and the decoded "<b>Ann" is escaped back to
    // text.
    const std::string html =
        page("page=nse3",
             "frm_event_type=0&frm_meeting_type=1&frm_meeting_with=%3Cb%3EAnn&frm_meeting_location=Room+1"
             "&frm_meeting_notes=a%0D%0Ab&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003"
             "&frm_fromtimeh=15&frm_fromtimem=30&frm_todated=5&frm_todatem=2&frm_todatey=2003"
             "&frm_totimeh=17&frm_totimem=0");
    // The same row layout as on the details page.
    const auto row = [](const std::string &label, const std::string &value) {
        return "<tr valign=top><td align=right><span class=color_style1><nobr>" + label +
               "</nobr></span></td><td width=4></td><td width=100%><span class=color_style2>" + value +
               "</span></td></tr>\n";
    };
    // The notes' CRLF becomes <br>; hour 17 becomes 4:00 pm.
    EXPECT_NE(html.find("<table width=100%>\n" + row("Event Type :", "Meeting") +
                        row("Meeting Type :", "Face To Face") + row("With :", "&lt;b&gt;Ann") +
                        row("Location :", "Room 1") + row("Notes :", "a<br>b") +
                        row("Starting At :", "March 5, 2003 at 2:30 pm") +
                        row("Ending At :", "March 5, 2003 at 4:00 pm") + "</table>"),
              std::string::npos);
    EXPECT_NE(html.find("class=\"vv-subtab_sel\" href=\"vorbel.exe?page=nse1\""), std::string::npos);
    // Party type 8 is shown as Dinner Party. An all-day event shows a single "Day :" row.
    const std::string party =
        page("page=nse3", "frm_event_type=1&frm_party_type=8&frm_fromdated=7&frm_fromdatem=2"
                          "&frm_fromdatey=2003");
    EXPECT_NE(party.find(row("Event Type :", "Party") + row("Party Type :", "Dinner Party")),
              std::string::npos);
    EXPECT_NE(party.find(row("Day :", "March 7, 2003") + "</table>"), std::string::npos);
}

// Step 4 stores each valid form as one new item in the month file of its start, then shows the
// current month with a done note. The stored bytes must match encode_time_items of the expected
// item exactly.
TEST_F(Vorbel, AddingStoresTheEventAndShowsTheCurrentMonth) {
    const DateTimeFields today = DateTime::now().fields();
    // Each case holds the form, the month file it must land in, and the exact item to be stored.
    struct Case {
        std::string form;
        int year, month;
        TimeItem expected;
    } cases[] = {
        {"frm_event_type=0&frm_meeting_type=2&frm_meeting_with=Ann+%A1+Bo&frm_meeting_location=Hall"
         "&frm_meeting_notes=x%0D%0Ay&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=15"
         "&frm_fromtimem=30&frm_todated=5&frm_todatem=2&frm_todatey=2003&frm_totimeh=17&frm_totimem=45",
         2003, 3,
         item(tagged({{"type", "meeting"},
                      {"meetingtype", "Tele-Conference"},
                      {"with", "Ann ! Bo"},
                      {"location", "Hall"},
                      {"notes", "x\r\ny"}}),
              at(2003, 3, 5, 14, 30), at(2003, 3, 5, 16, 45), 0)},
        {"frm_event_type=1&frm_party_type=12&frm_party_time=6pm&frm_party_location=Roof&frm_party_notes="
         "&frm_fromdated=29&frm_fromdatem=1&frm_fromdatey=2004",
         2004, 2,
         item(tagged({{"type", "party"},
                      {"partytype", ""},
                      {"time", "6pm"},
                      {"location", "Roof"},
                      {"notes", ""}}),
              at(2004, 2, 29), at(2004, 2, 29, 2), 1)},
        {"frm_event_type=2&frm_prelease_productname=Widget&frm_prelease_version=2.0&frm_prelease_notes=n"
         "&frm_fromdated=1&frm_fromdatem=0&frm_fromdatey=2010",
         2010, 1,
         item(tagged({{"type", "prelease"}, {"product", "Widget"}, {"version", "2.0"}, {"notes", "n"}}),
              at(2010, 1, 1), at(2010, 1, 1, 2), 1)},
        // Across the month end: kept in the month of its start only.
        {"frm_event_type=3&frm_other_itemname=Move&frm_other_notes=&frm_fromdated=31&frm_fromdatem=0"
         "&frm_fromdatey=2011&frm_fromtimeh=24&frm_fromtimem=0&frm_todated=1&frm_todatem=1&frm_todatey=2011"
         "&frm_totimeh=2&frm_totimem=0",
         2011, 1,
         item(tagged({{"type", "other"}, {"title", "Move"}, {"notes", ""}}), at(2011, 1, 31, 23),
              at(2011, 2, 1, 1), 0)},
    };
    // Adding does not look at the switches.
    schedule_settings({{"UserEdit", "TRUE"}});
    // Each case lands in a different month, so each file holds exactly its own one item.
    for (const Case &c : cases) {
        const std::string html = page("page=nse4", c.form);
        EXPECT_NE(html.find("The event has been added to the company schedule."), std::string::npos)
            << c.form;
        EXPECT_TRUE(shows_month(html, today.month, today.year)) << c.form;
        EXPECT_NE(html.find("class=\"vv-subtab_sel\" href=\"vorbel.exe?page=nse1\""), std::string::npos);
        // The whole file, byte for byte: one item with the defaults of a new item.
        EXPECT_EQ(read_file(month_file(c.year, c.month)), encode_time_items({c.expected})) << c.form;
    }
    // Four cases in four different months give four files.
    EXPECT_EQ(month_files().size(), 4u);
    // The same last step sent again (the "Done" page reloaded) says done
    // and stores nothing more.
    EXPECT_NE(page("page=nse4", cases[0].form).find("The event has been added"), std::string::npos);
    // Sending the identical form again reports success, but the file still holds one item, so
    // duplicates are detected.
    ASSERT_EQ(read_month(2003, 3).size(), 1u);
    // A second, different event of a month goes after the first.
    std::string other = cases[0].form;
    // Sixteen characters replace "frm_fromtimem=30", giving a start at :45 that differs from the
    // stored item.
    other.replace(other.find("frm_fromtimem=30"), 16, "frm_fromtimem=45");
    page("page=nse4", other);
    // New items are appended: the first stays unchanged at index 0.
    const auto items = read_month(2003, 3);
    ASSERT_EQ(items.size(), 2u);
    // The first item is unchanged by the append.
    EXPECT_EQ(items[0], cases[0].expected);
    EXPECT_EQ(items[1].start.fields().minute, 45);
}

// Eight processes add to the same month at the same moment. The count and the set of titles show
// that no writer overwrote another's item.
TEST_F(Vorbel, UsersAddingToTheSameMonthAtOnceLoseNothing) {
    // Each user thread runs its own copy of the program against the shared root.
    constexpr int kUsers = 8;
    std::vector<std::thread> users;
    for (int i = 0; i < kUsers; ++i) {
        // i is captured by value, so each thread sends its own title.
        users.emplace_back([this, i] {
            const auto r =
                vv::test::run_cgi(root_, "vorbel.exe", "page=nse4",
                                  "frm_event_type=3&frm_other_itemname=User" + std::to_string(i) +
                                      "&frm_fromdated=9&frm_fromdatem=5&frm_fromdatey=2012&frm_fromtimeh=10"
                                      "&frm_fromtimem=0&frm_todated=9&frm_todatem=5&frm_todatey=2012"
                                      "&frm_totimeh=11&frm_totimem=0");
            EXPECT_NE(r.out.find("has been added"), std::string::npos);
        });
    }
    for (auto &u : users)
        u.join();
    // frm_fromdatem=5 is June, since form months are 0-based.
    const auto items = read_month(2012, 6);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kUsers));
    // Distinct titles rule out one item stored twice while another was lost.
    std::set<std::string> titles;
    for (const auto &i : items)
        titles.insert(tagged_value("title", i.text));
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(kUsers));
}

// Each invalid form at step 4 gets a vv-note with its reason and its step shown again with the
// fields kept. No month file is ever created.
TEST_F(Vorbel, ImpossibleEventsAddNothingAndShowTheirStepAgain) {
    // A valid end of 5:00 pm on March 5, 2003, so each case fails only on its start.
    const std::string good_end = "&frm_todated=5&frm_todatem=2&frm_todatey=2003&frm_totimeh=17&frm_totimem=0";
    // Each case pairs a bad form with a part of the reason it should show.
    struct Case {
        std::string form;
        std::string reason;
    } cases[] = {
        {"frm_event_type=1&frm_fromdated=30&frm_fromdatem=1&frm_fromdatey=2003",
         "The start date does not exist."},
        {"frm_event_type=2&frm_fromdated=5&frm_fromdatem=12&frm_fromdatey=2003",
         "The start date does not exist."},
        {"frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=0&frm_fromtimem="
         "0" +
             good_end,
         "Please pick the time the event starts."},
        {"frm_event_type=3&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=25&frm_fromtimem="
         "0" +
             good_end,
         "Please pick the time the event starts."},
        {"frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=9&frm_fromtimem="
         "60" +
             good_end,
         "Please pick the time the event starts."},
        {"frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=18&frm_fromtimem="
         "0" +
             good_end,
         "The event ends before it starts."},
        {"frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=9&frm_fromtimem=0"
         "&frm_todated=31&frm_todatem=3&frm_todatey=2003&frm_totimeh=10&frm_totimem=0",
         "The end date does not exist."},
        {"frm_event_type=0&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003&frm_fromtimeh=9&frm_fromtimem=0"
         "&frm_todated=5&frm_todatem=2&frm_todatey=2003",
         "Please pick the time the event ends."},
        {"frm_event_type=7&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=2003",
         "Please choose the kind of event."},
        {"frm_event_type=1&frm_fromdated=5&frm_fromdatem=2&frm_fromdatey=1850", "before the year 1900"},
        {"", "The start date does not exist."}, // an absent type reads as 0, a meeting
    };
    // The data-q attributes carry the sent fields URL-encoded, so the form can be resubmitted
    // unchanged.
    for (const Case &c : cases) {
        // The appended title must survive every failure, encoded, in the form shown again.
        const std::string html = page("page=nse4", c.form + "&frm_other_itemname=%3Ci%3E");
        EXPECT_NE(html.find("<div class=\"vv-note\">"), std::string::npos) << c.form;
        EXPECT_NE(html.find(c.reason), std::string::npos) << c.form;
        // An unknown type, like 7, returns to step 1 (which posts to nse2). Every other failure
        // returns to the dates step (which posts to nse3).
        if (c.reason == "Please choose the kind of event.") {
            // The first step, with the fields kept.
            EXPECT_NE(html.find("action=\"vorbel.exe?page=nse2\""), std::string::npos) << c.form;
            EXPECT_NE(html.find("name=\"frm_other_itemname\" maxlength=\"200\" data-q=\"%3Ci%3E\""),
                      std::string::npos);
        } else {
            // The dates step, carrying every field of the form.
            EXPECT_NE(html.find("action=\"vorbel.exe?page=nse3\""), std::string::npos) << c.form;
            EXPECT_NE(html.find("name=\"frm_other_itemname\" data-q=\"%3Ci%3E\""), std::string::npos);
            EXPECT_NE(html.find("name=\"frm_fromdated\" data-q=\""), std::string::npos);
        }
    }
    // None of the failures may write a file.
    EXPECT_TRUE(month_files().empty());
}

// The check page of an event that ends before it starts shows both ends as
// picked, and why it cannot be added.
TEST_F(Vorbel, CheckPageShowsBothEndsAndTheReason) {
    // Step 3 marks a start after the end, and still shows both times as the user picked them.
    schedule_settings({{"UserEdit", "TRUE"}});
    const std::string html =
        page("page=nse3",
             "frm_event_type=3&frm_other_itemname=Fair&frm_fromdated=12&frm_fromdatem=2&frm_fromdatey=2003"
             "&frm_fromtimeh=10&frm_fromtimem=0&frm_todated=5&frm_todatem=2&frm_todatey=2003"
             "&frm_totimeh=11&frm_totimem=0");
    EXPECT_NE(html.find("<div class=\"vv-note\">The event ends before it starts.</div>"), std::string::npos);
    // The start is 12/2/2003 hour 10 in the form, which is March 12 at 9:00. The end is March 5 at
    // 10:00.
    EXPECT_NE(html.find(event_date_time_text(at(2003, 3, 12, 9))), std::string::npos);
    EXPECT_NE(html.find(event_date_time_text(at(2003, 3, 5, 10))), std::string::npos);
    // Both times are real, so neither may be called invalid.
    EXPECT_EQ(html.find("not a real date and time"), std::string::npos);
}

// Malformed, out-of-range and binary requests, a truncated month file and a bad CONTENT_LENGTH
// must each still produce a whole page. Where a message is expected, the page must carry it.
TEST_F(Vorbel, HostileRequestsStillGetAWholePage) {
    write_month(2003, 3,
                {item(tagged({{"type", "other"}, {"title", "T"}}), at(2003, 3, 1), at(2003, 3, 1, 1), 0)});
    // A one-item May file cut short by five bytes, so it cannot be decoded.
    std::string truncated = encode_time_items({item("x", at(2003, 5, 1), at(2003, 5, 2), 0)});
    // The cut leaves a file whose contents are known, to check later that nothing rewrote it.
    truncated.resize(truncated.size() - 5);
    write_file(month_file(2003, 5), truncated);
    // Far longer than any form field, to test long values.
    const std::string long_value(20000, 'A');
    // An empty expected string means only the whole page is checked.
    struct Case {
        std::string query, body;
        std::string expected; // a part of the page, when there is one to check
    } cases[] = {
        {"", "frm_month=13&frm_year=2003", "There is no such month"},
        {"", "frm_month=0&frm_year=2003", "There is no such month"},
        {"", "frm_month=3&frm_year=-5", "There is no such month"},
        {"", "frm_month=3&frm_year=99999", "There is no such month"},
        {"", "frm_month=x&frm_year=", "There is no such month"},
        {"", "garbage%%%&&&===", "There is no such month"},
        {"", "frm_month=5&frm_year=2003", "The events of this month could not be read"},
        {"page=details", "frm_month=5&frm_year=2003&frm_event=0",
         "The events of this month could not be read"},
        {"page=details", "frm_month=3&frm_year=2003&frm_event=99", "no longer on the schedule"},
        {"page=details", "frm_month=3&frm_year=2003&frm_event=-1", "no longer on the schedule"},
        {"page=details", "frm_month=3&frm_year=2003&frm_event=99999999999999999999", ""},
        {"page=details", "frm_month=13&frm_year=2003&frm_event=0", "There is no such month."},
        {"page=details", "", ""},
        {"page=nse2", "frm_event_type=%", ""},
        {"page=nse3", "frm_event_type=0&frm_fromdated=%zz&frm_meeting_notes=" + long_value, ""},
        {"page=nse4", "frm_event_type=1&frm_fromdated=31&frm_fromdatem=5&frm_fromdatey=2003",
         "does not exist"},
        {"page=nse4", "frm_event_type=0&frm_fromdated=1&frm_fromdatem=0&frm_fromdatey=99999&frm_fromtimeh=1",
         "does not exist"},
        {"page=nse4", "frm_event_type=1&frm_fromdated=1&frm_fromdatem=4&frm_fromdatey=2003",
         "could not be saved"},
        {"page=%00%FF&page=x", "\xff\xfe\x00\x01", ""},
        {"page=unknown", "frm_month=3&frm_year=2003", "showEvent(0)"},
    };
    // page() itself checks the exit code, the header and the closing tag for every case.
    for (const Case &c : cases) {
        const std::string html = page(c.query, c.body);
        EXPECT_NE(html.find("<meta charset=\"windows-1252\">"), std::string::npos)
            << c.query << " " << c.body;
        // Cases with an empty expected string check only that the page is whole.
        if (!c.expected.empty()) {
            EXPECT_NE(html.find(c.expected), std::string::npos) << c.query << " " << c.body;
        }
        EXPECT_EQ(html.find("UNKNOWN TAG"), std::string::npos);
    }
    // Nothing but the two fixtures: the truncated file is left as it was.
    EXPECT_EQ(month_files().size(), 2u);
    // The add to May 2003 (frm_fromdatem=4) failed, and the unreadable file was left byte for byte
    // as it was.
    EXPECT_EQ(read_file(month_file(2003, 5)), truncated);

    // A CONTENT_LENGTH that is not a number, or longer than the body.
    for (const char *length : {"abc", "-4", "1,000", "99999"}) {
        // run_process is used instead of run_cgi so that CONTENT_LENGTH can be set to values that
        // disagree with the body.
        const auto r = vv::test::run_process(root_.cgi_bin() + "/vorbel.exe", {}, root_.cgi_bin(),
                                             {{"QUERY_STRING", "page=details"}, {"CONTENT_LENGTH", length}},
                                             "frm_month=3&frm_year=2003&frm_event=0");
        EXPECT_EQ(r.exit_code, 0) << length;
        EXPECT_EQ(r.out.rfind(kHeader, 0), 0u) << length;
        EXPECT_NE(r.out.find("</html>"), std::string::npos) << length;
    }
}

// Without a page template or the settings folder, the program still answers with an HTML page. It
// names the missing template, and the month view falls back to no switches.
TEST_F(Vorbel, MissingTemplatesAndSettingsFiles) {
    // Only the details template is removed, so the month view below can still be drawn.
    fs::remove(root_.cgi_bin() + "/style1_vorbel_details.inc");
    // Removing the whole INI folder also removes schedule_config.dat.
    fs::remove_all(root_.path() + "/Data/ProgData/Configuration/INI");
    auto r = vv::test::run_cgi(root_, "vorbel.exe", "page=details", "frm_month=3&frm_year=2003&frm_event=0");
    EXPECT_EQ(r.exit_code, 0);
    // The page is still HTML from its very first tag.
    EXPECT_EQ(r.out.rfind(kHeader + "<html>", 0), 0u);
    EXPECT_NE(r.out.find("style1_vorbel_details.inc is missing"), std::string::npos);
    // The month view without any settings: black frame, no adding, no schedule tab.
    const std::string html = page("");
    EXPECT_NE(html.find("id=compcal"), std::string::npos);
    EXPECT_EQ(html.find("System_tab_vorbel"), std::string::npos);
    EXPECT_EQ(html.find("page=nse1"), std::string::npos);
}

} // namespace
