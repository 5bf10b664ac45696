// The calendar widget's HTML: month geometry, header, cells, pickers and
// their scripts.
#include <gtest/gtest.h>

#include "cgi/tesmon_webstandard_calander.h"

namespace {

using namespace vv;
using namespace vv::cgi;

// Counts non-overlapping occurrences, resuming the search just after each match.
int count(const std::string &text, const std::string &part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Colours are 0x00BBGGRR, so 0x000000FF renders as #FF0000 and 0x00800000 as #000080. A 700×300
// table makes 100×50 day cells.
CalColRec plain_colours() {
    CalColRec c;
    c.border_colour = 0x000000FF;        // red
    c.header_border_colour = 0x0000FF00; // lime
    c.header_background = 0x00800000;    // navy
    c.weekday_background = 0x00C0C0C0;
    c.day_background = 0x00FFFFFF;
    c.outside_background = 0x00000000;
    c.selected_colour = 0x00FFCCCC;
    c.special_colour = 0x0000FFFF;
    c.width = 700;
    c.height = 300;
    c.width_text = "95%";
    c.height_text = "300";
    return c;
}

// Uses no year range (first_year 0 gives the shown year ±5), empty day contents and actions, and
// no next target. Without a next target, the next arrow is plain text.
Ttesmon_webstandard_calander calendar(int year, int month, int day,
                                      const CalColRec &colours = plain_colours()) {
    CalDataRec data;
    data.date = DateTime::from_date(year, month, day);
    data.name = "big";
    data.id = "bigid";
    CalLinkRec links;
    links.previous_caption = "&lt;";
    links.next_caption = "&gt;";
    return Ttesmon_webstandard_calander(links, data, colours);
}

// Checks the header's bytes from the table start. The previous arrow is a link, the next arrow has
// no target and stays an unlinked "&gt;", and March is the selected month.
TEST(CalendarWidget, TableStartHeaderAndWeekdayRow) {
    auto cal = calendar(2003, 3, 7);
    cal.links.previous_target = "javascript:prevMonth();";
    cal.links.month_action = "javascript:m();";
    cal.links.year_action = "javascript:y();";
    const std::string html = cal.calendar_html();
    EXPECT_EQ(
        html.find("<table border=1px cellspacing=0 cellpadding=0 width=95% height=300 bordercolor=#FF0000 "
                  "name=big id=bigid style=\"border-collapse:collapse;\">"
                  "<tr bgcolor=#000080 style=\"border:0;\"  bordercolor=#00FF00 height=1 >"
                  "<td colspan=7 align=center style=\"padding-top:3;padding-bottom:4;\">"
                  "<table border=0 cellspacing=0 cellpadding=0 width=100%><tr>"
                  "<td align=left valign=center><nobr>&nbsp;<a border=0 href=\"javascript:prevMonth();\">&lt;"
                  "</a></nobr></td><td align=center valign=center><nobr><select name=\"frm_month\" "
                  "onchange=\"javascript:m();\"><option value=1>January</option><option value=2>February"
                  "</option><option selected value=3>March</option>"),
        0u);
    EXPECT_NE(html.find("</select>&nbsp;<select name=\"frm_year\" onchange=\"javascript:y();\"><option "
                        "value=1998>1998</option>"),
              std::string::npos);
    // The shown year 2003 is selected in the middle of its ±5 list.
    EXPECT_NE(html.find("<option selected value=2003>2003</option>"), std::string::npos);
    EXPECT_NE(
        html.find("<option value=2008>2008</option></select></nobr></td>"
                  "<td align=right valign=center ><nobr>&gt;&nbsp;</nobr></td></tr></table></td></tr>"
                  "<tr height=1><td align=center valign=center style=\"border-width:0;\" bgcolor=\"#C0C0C0\">"
                  "Sun</td>"),
        std::string::npos);
    // The 12 month options plus the 11 years 1998..2008.
    EXPECT_EQ(count(html, "<option"), 12 + 11);
    EXPECT_EQ(html.substr(html.size() - 8), "</table>");
}

// A given range is used as it stands, and a reversed one is swapped, so 2010..2000 lists the 11
// years 2000..2010.
TEST(CalendarWidget, YearRangeFromTheCaller) {
    struct Case {
        int first, last, options;
        const char *first_option;
        const char *last_option;
    } cases[] = {{1990, 2010, 21, "value=1990>", "value=2010>"},
                 {2010, 2000, 11, "value=2000>", "value=2010>"}};
    for (const Case &c : cases) {
        auto cal = calendar(2003, 3, 7);
        cal.data.first_year = c.first;
        cal.data.last_year = c.last;
        const std::string html = cal.calendar_html();
        const auto list = html.find("frm_year");
        // The first option after the year list's name starts 8 characters ("<option ") before the
        // expected first value, so the list begins at that year.
        EXPECT_EQ(html.find("<option", list), html.find(c.first_option, list) - 8);
        // Subtracting the 12 month options leaves the year options.
        EXPECT_EQ(count(html, "<option") - 12, c.options);
        EXPECT_NE(html.find(c.last_option), std::string::npos);
    }
}

// A row is hidden when its first position, (row - 1) * 7, reaches the first column plus the
// length. February 2003 starts in column 6 and ends at 34, so only row 6 (from 35) is hidden.
TEST(CalendarWidget, WeekRowsFollowTheMonth) {
    struct Case {
        int year, month, hidden_rows;
    } cases[] = {
        {2003, 3, 0}, // 1 March 2003 is a Saturday, 31 days: six rows
        {2015, 2, 2}, // February 2015 starts on a Sunday, 28 days: four rows
        {2003, 2, 1}, // starts on a Saturday, 28 days: five rows
    };
    for (const Case &c : cases) {
        const std::string html = calendar(c.year, c.month, 1).calendar_html();
        EXPECT_EQ(count(html, "<tr style=\"display:none;\">"), c.hidden_rows) << c.year << "-" << c.month;
        // The header row starts with "<tr bgcolor", so only the six week rows match, and they are
        // written even when hidden.
        EXPECT_EQ(count(html, "<tr style=\""), 6);
    }
}

// April 2003 puts day 7 in row 2, column 2. Day 7 is both selected and clickable, day 9 is
// special, and day 31's entries lie past the month.
TEST(CalendarWidget, DayCellsContentActionsAndHighlights) {
    CalColRec colours = plain_colours();
    colours.mark_selected_day = true;
    colours.special_day = 9;
    colours.cell_style = "text-align:left;";
    auto cal = calendar(2003, 4, 7, colours); // April 2003: starts on a Tuesday, 30 days
    cal.links.day_content[6] = "seven";
    cal.links.day_action[6] = "go(7);";
    cal.links.day_content[30] = "thirty-one";
    cal.links.day_action[30] = "go(31);";
    const std::string html = cal.calendar_html();
    // The selected day: clickable, highlighted.
    EXPECT_NE(
        html.find("<td width=100 height=50 bgcolor=#FFFFFF style=\"text-align:left;border-width:0;"
                  "background-color:#FFFFFF;cursor:hand;background-color:#CCCCFF;\"><span onclick=\"go(7);\" "
                  "style=\"width:100%;height:100%;text-align:left;border-width:0;background-color:#FFFFFF;"
                  "cursor:hand;background-color:#CCCCFF;\">seven</span></td>"),
        std::string::npos);
    // The special day without an action.
    EXPECT_NE(html.find("cursor:default;background-color:#FFFF00;\"></span>"), std::string::npos);
    // Before the 1st: outside colour, no action, no content.
    EXPECT_NE(
        html.find(
            "<tr style=\"\"><td width=100 height=50 bgcolor=#FFFFFF style=\"text-align:left;"
            "border-width:0;background-color:#000000;cursor:default;\"><span onclick=\"\" style=\"width:100%;"
            "height:100%;text-align:left;border-width:0;background-color:#000000;cursor:default;\"></span>"
            "</td>"),
        std::string::npos);
    // Day content 31 of a 30-day month is not shown.
    EXPECT_EQ(html.find("thirty-one"), std::string::npos);
    EXPECT_EQ(html.find("go(31)"), std::string::npos);
}

// With numbered cells, day 5's action becomes the href of a link around the inner table and the
// span keeps a default cursor. Selected day 1 stays unhighlighted because mark_selected_day is
// off.
TEST(CalendarWidget, NumberedCells) {
    CalColRec colours = plain_colours();
    colours.numbered_cells = true;
    colours.day_number_background = 0x00C0C0C0;
    colours.cell_style = "vertical-align:top;";
    auto cal = calendar(2003, 3, 1, colours);
    cal.links.day_content[4] = "five";
    cal.links.day_action[4] = "go(5);";
    const std::string html = cal.calendar_html();
    EXPECT_NE(
        html.find(
            "cursor:default;\"><a border=0 href=\"go(5);\"><table height=100% width=100% border=0 "
            "cellpadding=0 cellspacing=0 style=\"cursor:default;\"><tr><td width=1 bgcolor=#C0C0C0 "
            "style=\"padding-right:2;padding-left:2;border-right:1 solid black;border-bottom:1 solid black\">"
            "5</td><td rowspan=2 width=100% height=100% style=\"vertical-align:top;border-width:0;\">five"
            "</td></tr><tr><td>&nbsp;</td></tr></table></a></span></td>"),
        std::string::npos);
    // One numbered inner table is written per day of March.
    EXPECT_EQ(count(html, "<table height=100%"), 31);
}

// plain_header writes the month name and year as text. no_header then removes the whole header
// row, so the weekday row follows the table tag.
TEST(CalendarWidget, PlainHeaderAndNoHeader) {
    auto cal = calendar(2003, 3, 7);
    cal.plain_header = true;
    EXPECT_NE(cal.calendar_html().find("<nobr>March&nbsp;2003</nobr>"), std::string::npos);
    cal.no_header = true;
    const std::string html = cal.calendar_html();
    EXPECT_EQ(html.find("colspan=7"), std::string::npos);
    EXPECT_NE(html.find("style=\"border-collapse:collapse;\"><tr height=1>"), std::string::npos);
}

// The small picker replaces the caller's 700×300 with 150×110, which gives 21×18 cells, and links
// every day and arrow to document.all.cal1. collapse_borders false writes the other
// border-collapse value.
TEST(CalendarWidget, SmallAndLargePickers) {
    CalColRec colours = plain_colours();
    colours.mark_selected_day = true;
    colours.collapse_borders = false;
    CalDataRec data;
    data.date = DateTime::from_date(2003, 3, 12);
    data.name = data.id = "cal1";
    // Built from empty links, because picker_html fills the day actions and contents itself.
    Ttesmon_webstandard_calander small(CalLinkRec{}, data, colours);
    JScriptCalData options;
    options.name = "cal1";
    const std::string html = small.picker_html(options);
    EXPECT_EQ(
        html.find("<table border=1px cellspacing=0 cellpadding=0 width=150 height=110 bordercolor=#FF0000 "
                  "name=cal1 id=cal1 style=\"border-collapse:seperate;\">"),
        0u);
    EXPECT_NE(html.find("<a border=0 href=\"javascript:setCalPrevMonth(document.all.cal1);\">"),
              std::string::npos);
    EXPECT_NE(html.find("<a border=0 href=\"javascript:setCalNextMonth(document.all.cal1);\">"),
              std::string::npos);
    EXPECT_NE(
        html.find("onchange=\"javascript:setCalMonthYear(document.all.cal1);\"><option value=1>Jan</option>"),
        std::string::npos);
    EXPECT_NE(html.find("bgcolor=\"#C0C0C0\">S</td><td align=center valign=center style=\"border-width:0;\" "
                        "bgcolor=\"#C0C0C0\">M</td>"),
              std::string::npos);
    EXPECT_NE(
        html.find(
            "<td width=21 height=18 bgcolor=#FFFFFF style=\"vertical-align:center;text-align:center;"
            "border-width:0;background-color:#FFFFFF;cursor:hand;background-color:#CCCCFF;\"><span "
            "onclick=\"javascript:setCalDay(document.all.cal1,12);\" style=\"width:100%;height:100%;"
            "vertical-align:center;text-align:center;border-width:0;background-color:#FFFFFF;cursor:hand;"
            "background-color:#CCCCFF;\">12</span></td>"),
        std::string::npos);

    // The large picker, on a fresh object, takes its size from options: 300/7 and 250/6 round to
    // 43×42. Its spans get padding-top:10, and no_day_links leaves every onclick empty.
    Ttesmon_webstandard_calander large(CalLinkRec{}, data, colours);
    options.large = true;
    options.width = 300;
    options.height = 250;
    options.width_text = "300";
    options.height_text = "250";
    options.no_day_links = true;
    const std::string big = large.picker_html(options);
    EXPECT_EQ(big.find("<table border=1px cellspacing=0 cellpadding=0 width=300 height=250 "), 0u);
    EXPECT_NE(big.find("<option value=1>January</option>"), std::string::npos);
    EXPECT_NE(big.find(">Sun</td>"), std::string::npos);
    EXPECT_NE(big.find("<td width=43 height=42 "), std::string::npos);
    EXPECT_NE(
        big.find("<span onclick=\"\" style=\"width:100%;height:100%;vertical-align:center;"
                 "text-align:center;border-width:0;padding-top:10;background-color:#FFFFFF;cursor:default;"
                 "background-color:#CCCCFF;\">12</span>"),
        std::string::npos);
    // setCalDay appears only in day actions, so none remain when no_day_links is set.
    EXPECT_EQ(big.find("setCalDay"), std::string::npos);
}

TEST(CalendarWidget, PickerDataAndScript) {
    CalColRec colours = plain_colours();
    colours.mark_selected_day = true;
    CalDataRec data;
    data.name = data.id = "cal2";
    // data.date is left at its default, since picker_data and picker_script do not read it.
    Ttesmon_webstandard_calander cal(CalLinkRec{}, data, colours);
    // ShowToday comes from mark_selected_day, and TodayCol renders 0x00FFCCCC as #CCCCFF.
    EXPECT_EQ(cal.picker_data(), "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"
                                 "var cal2Date = new Date(0,0,0);\n"
                                 "var cal2LastDay = -1;\n"
                                 "var cal2LastLink = \"\";\n"
                                 "var cal2ShowToday = true;\n"
                                 "var cal2TodayCol = \"#CCCCFF\";\n"
                                 "//--></SCRIPT>");
    JScriptCalData options;
    options.on_change = "onCalChange";
    const std::string script = cal.picker_script(options);
    EXPECT_EQ(script.find("<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"), 0u);
    // The script closes with the 14 characters of "//--></SCRIPT>".
    EXPECT_EQ(script.substr(script.size() - 14), "//--></SCRIPT>");
    for (const char *f : {"function isLeapYear(", "function getDaysInMonth(", "function setCalMonthYear(",
                          "function setCalColor(", "function setCalDay(", "function setCalNextMonth(",
                          "function setCalPrevMonth(", "onCalChange(cal);"})
        EXPECT_NE(script.find(f), std::string::npos) << f;
    // With on_change empty, setCalDay calls no page function.
    options.on_change.clear();
    EXPECT_EQ(cal.picker_script(options).find("onCalChange"), std::string::npos);
}

} // namespace
