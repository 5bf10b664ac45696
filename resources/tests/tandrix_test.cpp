// tandrix.exe run as the web server runs it, in a temporary install root
// whose resource and booking files the tests build.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "foundation/tesmon_standard_functions.h"
#include "resources/tests/tandrix_fixture.h"

using namespace vv;
using namespace vv::test;
using resources::Resource;

namespace {

// Counts every match, overlapping ones too, because each search restarts one byte after the last
// match.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The page with only the named value tag in it.
std::string tag_page(const TandrixRoot& root, const std::string& tag, const std::string& query,
                     const std::string& body = "") {
    // Every template that tandrix.exe may choose is replaced by the one tag in brackets. Whatever
    // page the query selects, the output is just that tag's value.
    for (const char* file : {"style1_tandrix_list.inc", "style1_tandrix_details.inc", "style1_tandrix_bookings.inc",
                             "style1_company_resource_new_page1.inc", "style1_company_resource_new_page2.inc",
                             "style1_tandrix_new_page3.inc", "style1_tandrix_new_page4.inc"})
        root.use_template(file, "[<SERVERVALUE@" + tag + ">]");
    std::string page = root.page(query, body);
    // The brackets show that nothing was printed around the value. Stripping them leaves exactly
    // what the tag produced, even when that is empty.
    EXPECT_EQ(page.front(), '[');
    EXPECT_EQ(page.back(), ']');
    return page.substr(1, page.size() - 2);
}

// A picture path as stored, under the server's Data folder.
const std::string kPicture = "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif";

} // namespace

TEST(TandrixList, RowsOfThreeRecords) {
    TandrixRoot root;
    root.write_resources({resource("Room 1", "", kPicture), resource("Car <&>\""),
                          resource("Room 10", "", "Images\\Resources\\x.gif")});
    // Pins the encoded size of these three records, so a change in encode_resource fails here
    // before the HTML checks.
    ASSERT_EQ(read_file(root.list_file()).size(), 3927u);

    // Rows are numbered from 1 in selectResource. A picture becomes ../ plus its path from Images
    // on, whether or not the stored path starts with Data\Server\SvrRoot\. A resource with no
    // picture gets an empty cell. Names are HTML-escaped, quotes included.
    const std::string expected =
        "<div style=\"width:100%;height:100%;;background-color:white;border: solid 1px "
        "#000000;overflow-y:auto;text-overflow:ellipsis;overflow-x:hidden;clip: rect(0px 100% 100% 0px)\">"
        "<table width=\"100%\" bgcolor=\"white\">"
        "<tr valign=\"center\"><td><table id=\"resourcetable1\" cellspacing=0 cellpadding=2 border=0 width=100% "
        "height=100%><tr><td width=\"20\"><a href=\"javascript:selectResource(1);\"><img style=\"\" "
        "src=\"../Images\\Resources\\system0.gif\" width=\"20\" height=\"20\" border=\"0\"></a></td><td "
        "align=\"left\">&nbsp;<a class=\"black_link\" href=\"javascript:selectResource(1);\">Room "
        "1</a></td></tr></table></td></tr>"
        "<tr valign=\"center\"><td><table id=\"resourcetable2\" cellspacing=0 cellpadding=2 border=0 width=100% "
        "height=100%><tr><td width=\"20\"></td><td align=\"left\">&nbsp;<a class=\"black_link\" "
        "href=\"javascript:selectResource(2);\">Car &lt;&amp;&gt;&quot;</a></td></tr></table></td></tr>"
        "<tr valign=\"center\"><td><table id=\"resourcetable3\" cellspacing=0 cellpadding=2 border=0 width=100% "
        "height=100%><tr><td width=\"20\"><a href=\"javascript:selectResource(3);\"><img style=\"\" "
        "src=\"../Images\\Resources\\x.gif\" width=\"20\" height=\"20\" border=\"0\"></a></td><td "
        "align=\"left\">&nbsp;<a class=\"black_link\" href=\"javascript:selectResource(3);\">Room "
        "10</a></td></tr></table></td></tr>"
        "</table></div>";
    EXPECT_EQ(tag_page(root, "RESOURCELIST", ""), expected);

    // Without a list file: the box with an empty table.
    std::filesystem::remove(root.list_file());
    // Without a list file the box and the outer table remain and only the rows are gone.
    EXPECT_EQ(tag_page(root, "RESOURCELIST", ""),
              expected.substr(0, expected.find("<tr valign")) + "</table></div>");
}

TEST(TandrixList, DetailsArrayEncodesAndTellsTheStateNow) {
    TandrixRoot root;
    // The description holds a comma, quotes, CR LF, a byte above 0x7F and a percent sign, to show
    // the form encoding used for Desc.
    root.write_resources({resource("Room \"1\"", "Seats 8, \"big\"\r\n\xDC" "ber-room 50%"), resource("Car"),
                          resource("Van")});
    // Times are counted in days, so 1.0 / 24 below is one hour.
    const DateTime now = DateTime::now();
    const auto f = now.fields();
    // Booked now: in the current month's file, around now.
    root.write_bookings("Room \"1\"", f.year, f.month, {booking("Ann", "", DateTime{now.days - 1.0 / 24}, DateTime{now.days + 1.0 / 24})});
    // Not booked now: later today. Booked now: an older month's booking that
    // runs over now.
    root.write_bookings("Car", f.year, f.month, {booking("Bob", "", DateTime{now.days + 1.0 / 24}, DateTime{now.days + 2.0 / 24})});
    // Steps back one month, so month 1 wraps to month 12 of the year before.
    const int prev_year = f.month == 1 ? f.year - 1 : f.year, prev_month = f.month == 1 ? 12 : f.month - 1;
    // Van's booking began 40 days ago in the previous month's file and ends tomorrow. It must
    // still count as booked now.
    root.write_bookings("Van", prev_year, prev_month, {booking("Cy", "", DateTime{now.days - 40}, DateTime{now.days + 1})});

    const std::string js = tag_page(root, "RESOURCEDETAILSARRAY", "");
    // Names are escaped for a JavaScript string with backslashes. Descriptions are form-encoded
    // with lowercase hex: space to +, comma to %2c, quote to %22, CR LF to %0d%0a, percent to %25.
    // Car's only booking starts an hour from now, so Car is available.
    EXPECT_EQ(js,
              "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nresourceArray = new Array;\n"
              "resourceArray[\"1Name\"]=\"Room \\\"1\\\"\";\n"
              "resourceArray[\"1Desc\"]=\"Seats+8%2c+%22big%22%0d%0a%dcber-room+50%25\";\n"
              "resourceArray[\"1Status\"]=\"<span style=\\\"color:red\\\">Currently Booked</span>\";\n"
              "resourceArray[\"2Name\"]=\"Car\";\n"
              "resourceArray[\"2Desc\"]=\"\";\n"
              "resourceArray[\"2Status\"]=\"<span style=\\\"color:green\\\">Currently Available</span>\";\n"
              "resourceArray[\"3Name\"]=\"Van\";\n"
              "resourceArray[\"3Desc\"]=\"\";\n"
              "resourceArray[\"3Status\"]=\"<span style=\\\"color:red\\\">Currently Booked</span>\";\n"
              "//-->\n</SCRIPT>\n");

    std::filesystem::remove(root.list_file());
    // With no list file the script still declares the array, with no entries.
    EXPECT_EQ(tag_page(root, "RESOURCEDETAILSARRAY", ""),
              "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nresourceArray = new Array;\n//-->\n</SCRIPT>\n");
}

TEST(TandrixList, NamesCannotEndTheScriptString) {
    TandrixRoot root;
    // The name tries to close the script element, open a tag and end with a backslash.
    root.write_resources({resource("</script><b>x\\")});
    const std::string js = tag_page(root, "RESOURCEDETAILSARRAY", "");
    // Only the closing SCRIPT tag the page writes itself may appear. The name's </script> and <b>
    // must not come through as written.
    EXPECT_EQ(count(js, "</SCRIPT>"), 1u);
    EXPECT_EQ(js.find("</script>"), std::string::npos);
    EXPECT_EQ(js.find("<b>"), std::string::npos);
}

TEST(TandrixList, DropDownsSelectTheRequestedResource) {
    TandrixRoot root;
    root.write_resources({resource("Room 1"), resource("A<B")});
    const std::string options = "   <option value=\"1\">Room 1</option>\n   <option value=\"2\">A&lt;B</option>\n";
    const std::string selected2 = "   <option value=\"1\">Room 1</option>\n   <option value=\"2\" SELECTED>A&lt;B</option>\n";
    const std::string selected1 = "   <option value=\"1\" SELECTED>Room 1</option>\n   <option value=\"2\">A&lt;B</option>\n";
    // Each case gives a tag, a request body and the whole expected select.
    struct Case {
        std::string tag, body, expected;
    } cases[] = {
        {"RESOURCEDROPDOWNLIST", "", "<select  name=\"frm_resource_name\">" + options + "</select>"},
        {"RESOURCEDROPDOWNLIST", "frm_resource_name=2", "<select  name=\"frm_resource_name\">" + selected2 + "</select>"},
        {"RESOURCEDROPDOWNLIST", "frm_resource_name=2&frm_resourceindex=1",
         "<select  name=\"frm_resource_name\">" + selected1 + "</select>"},
        {"RESOURCEDROPDOWNLISTFORCAL", "frm_resourceindex=2",
         "<select  onchange=\"javascript:loadMonthYear();\"  name=\"frm_resource_name\">" + selected2 + "</select>"},
    };
    for (const auto& c : cases) EXPECT_EQ(tag_page(root, c.tag, "page=bookings", c.body), c.expected) << c.body;
}

TEST(TandrixBookings, CalendarOrdersAndPlacesBookings) {
    TandrixRoot root;
    root.write_resources({resource("Room 1"), resource("Room 10")});
    // Room 1's January file holds four bookings that are out of time order. Booking c runs from
    // the last day of January to midnight on 2 February.
    root.write_bookings("Room 1", 2003, 1,
                        {booking("a", "", at(2003, 1, 14, 14), at(2003, 1, 14, 15, 30)),
                         booking("b", "", at(2003, 1, 14, 9), at(2003, 1, 14, 10)),
                         booking("c", "", at(2003, 1, 31, 23, 5), at(2003, 2, 2, 0, 0)),
                         booking("d", "", at(2003, 1, 14, 0, 0), at(2003, 1, 14, 12))});
    root.write_bookings("Room 10", 2003, 1, {booking("e", "", at(2003, 1, 20, 12), at(2003, 1, 20, 13))});

    const std::string cal = tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=1&frm_month=1&frm_year=2003");
    // Builds one calendar entry; i is the booking's position in its monthly file, which stays the
    // same after sorting.
    auto entry = [](int i, const std::string& times) {
        return "<table cellspacing=2 cellpadding=0 width=100%><tr><td style=\"font-size:11;\"><a "
               "href=\"javascript:showBooking(" + std::to_string(i) + ");\"><nobr>" + times +
               "</nobr></a></td></tr></table>";
    };
    const std::string span = "<span style=\"width:100%;height:100%;overflow-y:auto;text-overflow:ellipsis;overflow-x:"
                             "hidden;position:absolute;clip: rect(0px 100% 100% 0px)\">";
    // Day 14: midnight first, then 9:00am before 14:00, each keeping its file position.
    EXPECT_NE(cal.find(span + entry(3, "12:00am - 12:00pm") + entry(1, "9:00am - 10:00am") +
                       entry(0, "2:00pm - 3:30pm") + "</span>"),
              std::string::npos);
    // Booking c shows on 31 January with only its times, so its end reads as 12:00am.
    EXPECT_NE(cal.find(span + entry(2, "11:05pm - 12:00am") + "</span>"), std::string::npos);
    // Indices are per file and Room 1's file holds four, so an index of 4 would mean another
    // file's booking appeared.
    EXPECT_EQ(cal.find("showBooking(4)"), std::string::npos); // Room 10's booking is not here
    EXPECT_NE(cal.find("name=compcal"), std::string::npos);
    EXPECT_NE(cal.find("Wednesday"), std::string::npos);
    EXPECT_NE(cal.find("<option selected value=1>January"), std::string::npos);
    EXPECT_NE(cal.find("javascript:nextMonth();"), std::string::npos);
    EXPECT_NE(cal.find("../Images/System/System_cal_arrow_big_left.gif"), std::string::npos);
    EXPECT_NE(cal.find("text-align:left;vertical-align:top;font-size:11;"), std::string::npos);

    // February shows the booking that runs into it on each of its days there
    // (1 February; it ends at midnight before the 2nd), opened from January's file.
    const std::string feb = tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=1&frm_month=2&frm_year=2003");
    const std::string carried = "<table cellspacing=2 cellpadding=0 width=100%><tr><td style=\"font-size:11;\"><a "
                                "href=\"javascript:showBookingIn(2,1,2003);\"><nobr>11:05pm - 12:00am</nobr></a></td>"
                                "</tr></table>";
    // It appears on 1 February only, once, and no February-file entry exists.
    EXPECT_EQ(count(feb, carried), 1u);
    EXPECT_EQ(count(feb, "showBooking("), 0u);
    // A booking of several days shows on each of them.
    root.write_bookings("Room 1", 2003, 3, {booking("f", "", at(2003, 3, 30, 9), at(2003, 4, 2, 17))});
    // Booking f runs from 30 March to 2 April. It shows on March's 30th and 31st, then on April's
    // 1st and 2nd as an entry from the March file.
    EXPECT_EQ(count(tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=1&frm_month=3&frm_year=2003"),
                    "showBooking(0)"), 2u);
    EXPECT_EQ(count(tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=1&frm_month=4&frm_year=2003"),
                    "showBookingIn(0,3,2003)"), 2u);

    // Room 10 on its own.
    const std::string cal10 = tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=2&frm_month=1&frm_year=2003");
    // Room 10's calendar shows only its own booking, at index 0 of its file.
    EXPECT_EQ(count(cal10, "showBooking("), 1u);
    EXPECT_NE(cal10.find(entry(0, "12:00pm - 1:00pm")), std::string::npos);
}

TEST(TandrixBookings, FirstVisitShowsTheCurrentMonthOfTheFirstResource) {
    TandrixRoot root;
    root.write_resources({resource("Room 1"), resource("Room 2")});
    const auto f = DateTime::now().fields();
    root.write_bookings("Room 1", f.year, f.month, {booking("a", "", at(f.year, f.month, 1, 8), at(f.year, f.month, 1, 9))});
    root.write_bookings("Room 2", f.year, f.month, {booking("b", "", at(f.year, f.month, 2, 8), at(f.year, f.month, 2, 9))});
    // With no form fields the page picks the current month and year and the first resource. Only
    // Room 1's booking, at 8:00am, appears.
    const std::string cal = tag_page(root, "RESOURCECALANDER", "page=bookings");
    EXPECT_NE(cal.find("<option selected value=" + std::to_string(f.month) + ">"), std::string::npos);
    EXPECT_NE(cal.find("<option selected value=" + std::to_string(f.year) + ">"), std::string::npos);
    EXPECT_NE(cal.find("8:00am - 9:00am"), std::string::npos);
    EXPECT_EQ(count(cal, "showBooking("), 1u);
}

TEST(TandrixBookings, MonthViewHoldsAtMost301Bookings) {
    TandrixRoot root;
    root.write_resources({resource("Room 1")});
    std::vector<TimeItem> items;
    // 320 bookings spread over 28 days of the month, each half an hour long.
    for (int i = 0; i < 320; ++i)
        items.push_back(booking("x", "", at(2003, 7, 1 + i % 28, i % 24), at(2003, 7, 1 + i % 28, i % 24, 30)));
    root.write_bookings("Room 1", 2003, 7, items);
    const std::string cal = tag_page(root, "RESOURCECALANDER", "page=bookings", "frm_resourceindex=1&frm_month=7&frm_year=2003");
    // The month view shows 301 of them, with file indices 0 to 300; index 301 and later never
    // appear.
    EXPECT_EQ(count(cal, "showBooking("), 301u);
    EXPECT_NE(cal.find("showBooking(300);"), std::string::npos);
    EXPECT_EQ(cal.find("showBooking(301);"), std::string::npos);
}

TEST(TandrixBookings, DetailsOfOneBooking) {
    TandrixRoot root;
    root.write_resources({resource("Room <1>")});
    root.write_bookings("Room <1>", 2003, 3,
                        {booking("Ann & Bob", "Bring <script>\r\nthe key", at(2003, 3, 7, 15, 5), at(2003, 3, 7, 17)),
                         booking("", "", at(2003, 3, 8, 9), at(2003, 3, 8, 10))});
    const std::string body = "frm_resourceindex=1&frm_month=3&frm_year=2003&frm_bookingindex=0";
    // frm_bookingindex is the 0-based position in that month's file for the resource at
    // frm_resourceindex.
    const std::string details = tag_page(root, "BOOKINGDETAILS", "page=details", body);
    EXPECT_NE(details.find("<table width=95%"), std::string::npos);
    EXPECT_NE(details.find("../Images/System/System_schedule_other_1.gif"), std::string::npos);
    EXPECT_NE(details.find("Room &lt;1&gt; Booking"), std::string::npos);
    EXPECT_NE(details.find("Start Time :"), std::string::npos);
    // Long dates put a space before am or pm, unlike the calendar's times.
    EXPECT_NE(details.find("March 7, 2003 at 3:05 pm"), std::string::npos);
    EXPECT_NE(details.find("March 7, 2003 at 5:00 pm"), std::string::npos);
    EXPECT_NE(details.find("Signed Out Under : </nobr></span></td><td class=\"line_bottom\"><span "
                           "class=\"color_style2\">Ann &amp; Bob</span>"),
              std::string::npos);
    // The notes are HTML-escaped and their CR LF becomes <br>.
    EXPECT_NE(details.find("Notes : </nobr></span></td><td class=\"line_bottom\"><span "
                           "class=\"color_style2\">Bring &lt;script&gt;<br>the key</span>"),
              std::string::npos);
    EXPECT_NE(details.find("javascript:history.go(-1);"), std::string::npos);
    EXPECT_NE(details.find("../Images/System/System_empdir_arrow_left_transparent.gif"), std::string::npos);
    EXPECT_NE(details.find("<b>Back</b>"), std::string::npos);

    // Empty values leave their rows out.
    const std::string second = tag_page(root, "BOOKINGDETAILS", "page=details",
                                        "frm_resourceindex=1&frm_month=3&frm_year=2003&frm_bookingindex=1");
    EXPECT_NE(second.find("March 8, 2003 at 9:00 am"), std::string::npos);
    EXPECT_EQ(second.find("Signed Out Under"), std::string::npos);
    EXPECT_EQ(second.find("Notes :"), std::string::npos);

    // No resource position: an empty result.
    EXPECT_EQ(tag_page(root, "BOOKINGDETAILS", "page=details", "frm_month=3&frm_year=2003&frm_bookingindex=0"), "");
}

TEST(TandrixBookings, BookingDataHoldsOneResourcesPeriods) {
    TandrixRoot root;
    root.write_resources({resource("Room 1"), resource("Room 10")});
    root.write_bookings("Room 1", 2003, 7, {booking("a", "", at(2003, 7, 4, 9, 5), at(2003, 7, 4, 10))});
    root.write_bookings("Room 1", 2003, 6, {booking("b", "", at(2003, 6, 30, 23), at(2003, 7, 1, 1, 0, 30))});
    root.write_bookings("Room 10", 2003, 7, {booking("c", "", at(2003, 7, 5, 9), at(2003, 7, 5, 10))});

    // Room 1's bookings from both its June and July files are included, ordered by start. The
    // arrays are numbered from 1 and bookingCount gives the last index. Times keep their seconds,
    // and Room 10's booking is absent.
    EXPECT_EQ(tag_page(root, "BOOKINGDATA", "page=nrb2", "frm_resource_name=1"),
              "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nbookingStartArray = new Array;\nbookingEndArray = new Array;\n"
              "bookingStartArray[1]=new Date(\"June 30, 2003 23:00:00\");\n"
              "bookingEndArray[1]=new Date(\"July 01, 2003 01:00:30\");\n"
              "bookingStartArray[2]=new Date(\"July 04, 2003 09:05:00\");\n"
              "bookingEndArray[2]=new Date(\"July 04, 2003 10:00:00\");\n"
              "var bookingCount = 2;\n//--></SCRIPT>");
    const std::string room10 = tag_page(root, "BOOKINGDATA", "page=nrb2", "frm_resource_name=2");
    EXPECT_NE(room10.find("July 05, 2003 09:00:00"), std::string::npos);
    // Room 10's data holds only its own single booking.
    EXPECT_NE(room10.find("var bookingCount = 1;"), std::string::npos);
}

TEST(TandrixPages, MenuSelectAndTemplates) {
    TandrixRoot root;
    // Three MENUSELECT blocks. The selected position is replaced by "_sel" and the others by
    // nothing.
    const std::string menu = "<SERVERTAG@MENUSELECT>1</SERVERTAG@MENUSELECT>,<SERVERTAG@MENUSELECT>2</SERVERTAG@"
                             "MENUSELECT>,<SERVERTAG@MENUSELECT>3</SERVERTAG@MENUSELECT>";
    // Each page's template is labelled so the output shows which template was used.
    const std::pair<std::string, std::string> templates[] = {
        {"style1_tandrix_list.inc", "list"},
        {"style1_tandrix_details.inc", "details"},
        {"style1_tandrix_bookings.inc", "bookings"},
        {"style1_company_resource_new_page1.inc", "nrb1"},
        {"style1_company_resource_new_page2.inc", "nrb2"},
        {"style1_tandrix_new_page3.inc", "nrb3"},
        {"style1_tandrix_new_page4.inc", "nrb4"},
    };
    for (const auto& [file, label] : templates) root.use_template(file, label + ":" + menu);
    struct Case {
        std::string query, expected;
    } cases[] = {
        {"", "list:_sel,,"},
        {"page=", "list:_sel,,"},
        {"page=other", "list:,,"},
        {"page=details", "details:,_sel,"},
        {"page=bookings", "bookings:,_sel,"},
        {"page=nrb1", "nrb1:,,_sel"},
        {"page=nrb2", "nrb2:,,_sel"},
        {"page=nrb3", "nrb3:,,_sel"},
        {"page=nrb4", "nrb4:,,_sel"},
    };
    for (const auto& c : cases) EXPECT_EQ(root.page(c.query), c.expected) << c.query;

    // Without permission to book, the steps show the list page.
    root.set_make_booking(false);
    EXPECT_EQ(root.page("page=nrb2"), "list:,,_sel");
    EXPECT_EQ(root.page("page=nrb4"), "list:,,_sel");
}

TEST(TandrixPages, QueryValAndUnknownTags) {
    TandrixRoot root;
    root.use_template("style1_tandrix_list.inc",
                      "<SERVERTAG@QUERYVAL>frm_x</SERVERTAG@QUERYVAL>|<SERVERVALUE@QUERY>|<SERVERTAG@CONTENTS>c</SERVERTAG@CONTENTS>");
    // QUERYVAL gives the form value re-encoded: + as %20 and %26 kept. An unknown SERVERVALUE
    // prints "UNKNOWN TAG FOUND!!!", and an unknown SERVERTAG leaves its content as written.
    EXPECT_EQ(root.page("", "frm_x=a+b%26c"), "a%20b%26c|UNKNOWN TAG FOUND!!!|c");
}
