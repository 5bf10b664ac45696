// The time-select widget's HTML and scripts.
#include <gtest/gtest.h>

#include "cgi/tesmon_webstandard_timeselect.h"

namespace {

using namespace vv::cgi;

// Numbers run 1 to 24, and each label is the hour number minus one on a 12-hour clock. For
// example, 1 gives midnight "12:00 am", 13 gives noon "12:00 pm" and 24 gives "11:00 pm".
TEST(TimeSelectWidget, HourLabels) {
    struct Case {
        int number;
        const char *label;
    } cases[] = {{1, "<b>12:00</b> am"},  {2, "<b>1:00</b> am"},  {12, "<b>11:00</b> am"},
                 {13, "<b>12:00</b> pm"}, {15, "<b>2:00</b> pm"}, {24, "<b>11:00</b> pm"}};
    for (const Case &c : cases)
        EXPECT_EQ(time_select_hour_label(c.number), c.label) << c.number;
}

TEST(TimeSelectWidget, ListHtml) {
    TimeSelRec rec;
    rec.id = "ts1";
    rec.on_change = "onTSChange";
    // The list is built from the record alone; rec.id names the div and is passed to every setTime
    // call.
    const std::string html = Ttesmon_webstandard_timeselect(rec).list_html();
    // Each hour is one header row at height 25 for the full hour, followed by a row at height 20
    // with 15, 30 and 45 minute cells. Each cell calls setTime with the hour number and minutes.
    const std::string start =
        "<div id=\"ts1\" "
        "style=\"width:100%;height:100%;overflow-y:auto;text-overflow:ellipsis;overflow-x:hidden;"
        "position:absolute;clip: rect(0px 100% 100% 0px)\"><table cellspacing=0 width=100%>"
        "<tr height=25 bgcolor=#D1D17F><td align=center colspan=3><span "
        "onclick=\"javascript:setTime(ts1,this, 1,0);\" "
        "style=\"cursor:hand;\">&nbsp;<b>12:00</b> am&nbsp;</span></td></tr>"
        "<tr height=20 bgcolor=#D7D7B0><td align=center><span onclick=\"javascript:setTime(ts1,this, "
        "1,15);\" "
        "style=\"cursor:hand;\">15</span></td><td align=center><span onclick=\"javascript:setTime(ts1,this, "
        "1,30);\" "
        "style=\"cursor:hand;\">30</span></td><td align=center><span onclick=\"javascript:setTime(ts1,this, "
        "1,45);\" "
        "style=\"cursor:hand;\">45</span></td></tr>";
    EXPECT_EQ(html.substr(0, start.size()), start);
    // Hour number 10 (9:00 am) starts the day colours and carries the id "ts1StartTag".
    EXPECT_NE(
        html.find("<tr height=25 bgcolor=#EFEF91><td align=center colspan=3><span onclick=\"javascript:"
                  "setTime(ts1,this, 10,0);\" style=\"cursor:hand;\" id=\"ts1StartTag\">&nbsp;<b>9:00</b> am"
                  "&nbsp;</span></td></tr><tr height=20 bgcolor=#F6F6C9>"),
        std::string::npos);
    // Day colours from 9:00 (number 10) to 16:00 (number 17), night colours around them.
    EXPECT_NE(
        html.find(
            "bgcolor=#EFEF91><td align=center colspan=3><span onclick=\"javascript:setTime(ts1,this, 17,0);"),
        std::string::npos);
    // Number 18, the hour after 16:00, is back in the night colour.
    EXPECT_NE(
        html.find(
            "bgcolor=#D1D17F><td align=center colspan=3><span onclick=\"javascript:setTime(ts1,this, 18,0);"),
        std::string::npos);
    // Number 9 (8:00 am) is still in the night colour.
    EXPECT_NE(
        html.find(
            "bgcolor=#D1D17F><td align=center colspan=3><span onclick=\"javascript:setTime(ts1,this, 9,0);"),
        std::string::npos);
    // The 14 characters are "</table>" (8) plus "</div>" (6).
    EXPECT_EQ(html.substr(html.size() - 14), "</table></div>");
    std::size_t rows = 0;
    for (auto at = html.find("<tr "); at != std::string::npos; at = html.find("<tr ", at + 1))
        ++rows;
    // 24 hours times two rows each gives 48 rows.
    EXPECT_EQ(rows, 48u);
}

TEST(TimeSelectWidget, ScriptsPerPageAndPerList) {
    TimeSelRec rec;
    rec.id = "ts2";
    rec.on_change = "onTSChange";
    const Ttesmon_webstandard_timeselect list(rec);
    // The data script declares five variables for each list, each named with the list's id as a
    // prefix.
    EXPECT_EQ(list.data_script(),
              "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"
              "var ts2LastSpan;\nvar ts2LastFunc;\nvar ts2SBGCol;\nvar ts2Hour;\nvar ts2Min;\n"
              "//--></SCRIPT>");
    const std::string script = list.script();
    EXPECT_NE(script.find("function setTime(timeselect, span, hours, mins)"), std::string::npos);
    EXPECT_NE(script.find("function clearTime(timeselect, span)"), std::string::npos);
    // The script calls the record's on_change name with the list.
    EXPECT_NE(script.find("onTSChange(timeselect);"), std::string::npos);
    rec.on_change.clear();
    // With on_change empty, no call is written.
    EXPECT_EQ(Ttesmon_webstandard_timeselect(rec).script().find("onTSChange"), std::string::npos);
}

} // namespace
