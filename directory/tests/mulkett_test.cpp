// mulkett run as the web server runs it, in a temporary install root with
// record files built here. Most tests put a one-tag template in place so that
// the exact text of the tag can be compared; the last ones use the installed
// templates.
#include <gtest/gtest.h>

#include "directory/tests/directory_fixture.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::directory {
namespace {

using test::person;
using test::Site;

// The two macros below print the missing or unexpected fragment together with the whole page, so a
// failed check shows the text it compared against.
bool has(const std::string& page, const std::string& fragment) { return page.find(fragment) != std::string::npos; }
#define EXPECT_HAS(page, fragment) EXPECT_TRUE(has(page, fragment)) << "missing: " << (fragment) << "\nin: " << (page)
#define EXPECT_LACKS(page, fragment) EXPECT_FALSE(has(page, fragment)) << "unexpected: " << (fragment) << "\nin: " << (page)

// Each search restarts one character after the previous hit, so overlapping occurrences count too.
// The row checks pass a class prefix so that search_row_c1 and search_row_c2 rows are both
// counted.
std::size_t count_of(const std::string& page, const std::string& fragment) {
    std::size_t n = 0;
    for (auto at = page.find(fragment); at != std::string::npos; at = page.find(fragment, at + 1)) ++n;
    return n;
}

// The back and forward arrow images of the search list's page bar. Whether each one is present
// tells whether a previous or a next page is offered.
const std::string kLeft = "<image border=0 src=\"../Images/System/System_empdir_arrow_left.gif\">";
const std::string kRight = "<image border=0 src=\"../Images/System/System_empdir_arrow_right.gif\">";

// 40 profiles, the 30 in Acme matching a company search.
std::vector<Profile> forty() {
    // Profile i is named "Pi Li" and is record i of the file, so a hit number, a name and a
    // loadProfile argument all agree. Records 1 to 30 are in Acme and 31 to 40 in Other.
    std::vector<Profile> ps;
    for (int i = 1; i <= 40; ++i) {
        Profile p = person("P" + std::to_string(i), "L" + std::to_string(i));
        p.company = i <= 30 ? "Acme" : "Other";
        ps.push_back(p);
    }
    return ps;
}

// Company "acme" in lower case still matches "Acme". frm_index=25 skips the first 25 of the 30
// matches, which leaves records 26 to 30 on page 2 of 2.
TEST(SearchList, SecondPageOfThirtyMatches) {
    Site site;
    site.write_profiles(forty());
    site.write_template("style1_mulkett_searchlist.inc", "<SERVERVALUE@SEARCHLIST>");
    const std::string page = site.page("page=searchlist", "frm_company=acme&frm_index=25");
    // The bar opens the list. The back arrow and page number 1 both load index 0, and the current
    // page 2 is bold and unlinked. No forward arrow follows, because 25 + 5 already covers all 30
    // matches.
    const std::string bar =
        "<tr><td colspan=4><table border=0 cellspacing=0 cellpadding=0 width=100%><tr><td width=100%></td>"
        "<td class=search_tab><image border=0 src=\"../Images/System/System_empdir_curve_left.gif\"></td>"
        "<td class=search_page_arrows><a href=\"javascript:loadPage(0);\">" + kLeft + "</a></td>"
        "<td class=search_page_numbers valign=center><nobr>&nbsp;<a class=\"search_page_numbers_link\" "
        "href=\"javascript:loadPage(0);\">1</a> <b>2</b>&nbsp;</nobr></td>"
        "<td class=search_tab><image border=0 src=\"../Images/System/System_empdir_curve_right.gif\"></td>"
        "</tr></table></td></tr>";
    // Only a prefix is compared, so the bar has to be the very first text the tag writes.
    EXPECT_EQ(page.substr(0, bar.size()), bar);
    EXPECT_HAS(page, "<tr class=\"search_heading\" height=\"25\"><td class=\"search_row_left\">"
                     "<font color=\"#FFFFFF\">Employee Name</font></td>");
    // Rows alternate between two classes, starting with search_row_c1 at record 26. The shared
    // prefix counts both kinds, giving 5 rows for records 26 to 30.
    EXPECT_EQ(count_of(page, "<tr class=\"search_row_c"), 5u);
    EXPECT_HAS(page, "<tr class=\"search_row_c1\"><td>&nbsp;<a class=\"search_page_prof_link\" "
                     "href=\"javascript:loadProfile(26);\">P26 L26</a></td>");
    EXPECT_HAS(page, "<tr class=\"search_row_c2\"><td>&nbsp;<a class=\"search_page_prof_link\" "
                     "href=\"javascript:loadProfile(27);\">");
    EXPECT_HAS(page, "loadProfile(30);");
    EXPECT_LACKS(page, kRight);
    // The footer counts every match, not only the rows on this page, out of every record in the
    // file.
    EXPECT_HAS(page, "<tr class=\"search_page_numbers\" height=\"25\"><td colspan=2 class=\"search_row_left\">&nbsp;"
                     "<font color=\"#FFFFFF\">30 Employees Match From 40</font></td>"
                     "<td colspan=2 class=\"search_row_right\">&nbsp;</td></tr>");
}

TEST(SearchList, FirstPageAndSingleMatch) {
    Site site;
    std::vector<Profile> ps = forty();
    // Vector indexes start at 0, so ps[4] is profile 5 in the file and ps[6] is profile 7.
    ps[4].middle_name = "quincy";
    ps[4].position = "Senior Welding Engineer";
    ps[4].work_phone = {1, {"217", "555", "2000", "12", ""}};
    ps[4].email = "p5@example.com";
    ps[6].first_name = "";
    ps[6].title = "Dr";
    site.write_profiles(ps);
    site.write_template("style1_mulkett_searchlist.inc", "<SERVERVALUE@SEARCHLIST>");

    // frm_index absent: the first page, a forward arrow and no back arrow.
    const std::string first = site.page("page=searchlist", "frm_company=Acme");
    // Page 2 links to index 25, the first match it holds, and the forward arrow uses the same
    // index.
    EXPECT_HAS(first, "<nobr>&nbsp;<b>1</b> <a class=\"search_page_numbers_link\" href=\"javascript:loadPage(25);\">2</a>"
                      "&nbsp;</nobr></td><td class=search_page_arrows><a href=\"javascript:loadPage(25);\">" + kRight);
    EXPECT_LACKS(first, kLeft);
    // The first 25 of the 30 matches, one page's worth.
    EXPECT_EQ(count_of(first, "<tr class=\"search_row_c"), 25u);
    // The footer repeats the forward arrow in its right-hand cell.
    EXPECT_HAS(first, "<td colspan=2 class=\"search_row_right\"><a href=\"javascript:loadPage(25);\">" + kRight +
                          "</a>&nbsp;</td></tr>");
    // In the list the middle name shrinks to its initial plus a period and keeps its lower case.
    // The position is cut to "Senior Welding ". Phone format 1 writes the area code, the number
    // and " x " with the extension.
    EXPECT_HAS(first, "href=\"javascript:loadProfile(5);\">P5 q. L5</a></td><td>Senior Welding </td>"
                      "<td>(217)-555-2000 x 12</td><td><a href=\"javascript:sendEmail('p5@example.com');\">"
                      "<image border=0 src=\"../Images/System/System_empdir_email.gif\"></a>&nbsp;</td></tr>");
    // With no first name the title takes its place. A profile with no position, phone or email
    // still gets its three empty cells.
    EXPECT_HAS(first, "href=\"javascript:loadProfile(7);\">Dr L7</a></td><td></td><td></td><td></td></tr>");

    // Among the first names, "p40" is contained only in P40, so one record matches and the footer
    // uses the singular wording.
    const std::string one = site.page("page=searchlist", "frm_firstname=p40");
    EXPECT_HAS(one, "<font color=\"#FFFFFF\">1 Employee Matches From 40</font>");
    // A single page gets no page bar, and the bar is the only place colspan=4 appears.
    EXPECT_LACKS(one, "colspan=4");
}

TEST(SearchList, FiltersFromTheForm) {
    Site site;
    std::vector<Profile> ps = forty();
    // Profile 2 keeps "color"=Blue in its third custom slot. Profile 3 has Color=Red and
    // Mood=blue, so its "blue" sits under a different field name.
    ps[1].custom_names[2] = "color";
    ps[1].custom_values[2] = "Blue";
    ps[2].custom_names[0] = "Color";
    ps[2].custom_values[0] = "Red";
    ps[2].custom_names[1] = "Mood";
    ps[2].custom_values[1] = "blue";
    set_skills(ps[3], {"Spanish"});
    site.write_profiles(ps);
    site.write_template("style1_mulkett_searchlist.inc", "<SERVERVALUE@SEARCHLIST>");
    // In the first case the field name is matched regardless of case, and "blu" is searched only
    // in that field's own value, so only profile 2 matches. In the second, "span" finds Spanish on
    // profile 4. In the third, L1 is part of L1 and of L10 to L19, making 11 matches; an empty
    // city and the "User Defined" entry with its value add no filter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frm_udefinedlist=Color&frm_udefinedvalue=blu", "loadProfile(2);"},
        {"frm_skillslist=span", "loadProfile(4);"},
        {"frm_lastname=L1&frm_city=&frm_udefinedlist=User+Defined&frm_udefinedvalue=zzz", "11 Employees Match From 40"},
    };
    for (const auto& [body, expected] : cases) {
        const std::string page = site.page("page=searchlist", body);
        EXPECT_HAS(page, expected);
    }
    // The first case checked again as a count: profile 3, with blue under Mood, does not match.
    EXPECT_HAS(site.page("page=searchlist", "frm_udefinedlist=Color&frm_udefinedvalue=blu"), "1 Employee Matches From 40");
}

TEST(Profile, RowsFollowTheSettings) {
    Site site;
    // Ann is placed between Zed and Bob so that her page has both a previous and a next profile.
    Profile p = person("Ann", "Lee");
    p.middle_name = "Quincy";
    p.company = "Acme";
    p.position = "Welder";
    p.job_description = "Welds\r\nthings";
    p.reports_to = "Bob";
    p.address = "1 Main St\r\nUnit 2";
    p.city = "Springfield";
    p.state = "IL";
    p.country = "USA";
    p.zip_code = "62701";
    p.home_phone = {5, {"", "", "", "", "555-1000"}};
    p.work_phone = {3, {"217", "555", "2000", "", ""}};
    p.email = "ann@example.com";
    p.web_site = "http://ann.example.com";
    p.icq = "12345";
    p.birth_day = 7;
    p.birth_month = 2;
    p.birth_year = 1970;
    set_skills(p, {"Welding", "Spanish"});
    // The stored backslash path is served as ../Images/Profiles/User3.JPG, and scale_photograph
    // adds width=150.
    p.photograph = "Data\\Server\\SvrRoot\\Images\\Profiles\\User3.JPG";
    p.scale_photograph = true;
    p.custom_names[0] = "Shoe";
    p.custom_values[0] = "44";
    p.custom_names[1] = "Pet";
    p.custom_values[1] = "Cat";
    Profile next = person("Bob", "Ray");
    site.write_profiles({person("Zed", "First"), p, next});
    // A row shows only when its key is present and set to TRUE in any case ("true" works for
    // Position). HomePhone FALSE therefore hides that row, and ReportsTo and ICQ, having no key,
    // stay hidden.
    site.write_config({{"MiddleName", "TRUE"}, {"Company", "TRUE"}, {"Position", "true"}, {"JobDescription", "TRUE"},
                       {"Address", "TRUE"}, {"WorkPhone", "TRUE"}, {"HomePhone", "FALSE"}, {"Email", "TRUE"},
                       {"WebSite", "TRUE"}, {"BirthYear", "TRUE"}, {"Skills", "TRUE"}, {"DisplayImage", "TRUE"},
                       {"Shoe", "TRUE"}});
    site.write_template("style1_mulkett_profile.inc",
                        "[<SERVERVALUE@PROFIMAGE>][<SERVERVALUE@PREVPROF>][<SERVERVALUE@PROFNAME>][<SERVERVALUE@NEXTPROF>]"
                        "<SERVERVALUE@PROFTOPSECT>");
    // On the profile page frm_index counts from 1, so 2 is Ann, with Zed (1) as previous and Bob
    // (3) as next.
    const std::string page = site.page("page=profile", "frm_index=2");
    const std::string style1 = "<span class=\"profile_style1\">";
    const std::string style2 = "<span class=\"profile_style2\">";
    EXPECT_HAS(page, "[<img border=0 width=150 src=\"../Images/Profiles/User3.JPG\">]");
    EXPECT_HAS(page, "[<a href=\"javascript:loadProfile(1);\"><image border=0 "
                     "src=\"../Images/System/System_empdir_arrow_left_transparent.gif\"></a>&nbsp;]");
    // With MiddleName on, the profile page writes the middle name whole, unlike the initial shown
    // in the search list.
    EXPECT_HAS(page, "[Ann Quincy Lee]");
    EXPECT_HAS(page, "[&nbsp;<a href=\"javascript:loadProfile(3);\"><image border=0 "
                     "src=\"../Images/System/System_empdir_arrow_right_transparent.gif\"></a>]");
    EXPECT_HAS(page, "<table border=0 width=100%><tr><td>" + style1 + "Company :</span>" + style2 + "Acme</span></td></tr>"
                     "<tr><td>" + style1 + "Position :</span>" + style2 + "Welder</span></td></tr>");
    // A CRLF inside a text field becomes "<br>\n".
    EXPECT_HAS(page, "Job Description :&nbsp;</span></td><td valign=top>" + style2 + "Welds<br>\nthings</span>");
    EXPECT_LACKS(page, "Reports To :");
    // The address lines are followed by city, state and country on one line, then the zip code on
    // a line of its own.
    EXPECT_HAS(page, "Address :&nbsp;</span></td><td valign=top>" + style2 +
                         "1 Main St<br>\nUnit 2<br>Springfield, IL, USA<br>62701<br></span>");
    EXPECT_LACKS(page, "Home Phone :");
    // Format 3 gives the area code and number with no extension.
    EXPECT_HAS(page, "<tr><td>" + style1 + "Work Phone :</span>" + style2 + "(217)-555-2000</span></td></tr>");
    EXPECT_HAS(page, "<tr><td>" + style1 + "Email : </span>" + style2 +
                         "<a href=\"javascript:sendEmail('ann@example.com');\">ann@example.com</a>&nbsp&nbsp"
                         "<a href=\"javascript:sendEmail('ann@example.com');\"><image border=0 "
                         "src=\"../Images/System/System_empdir_email.gif\"></a></span></td></tr>");
    EXPECT_HAS(page, style1 + "WebSite :</span>" + style2 +
                         "<a href=\"http://ann.example.com\">http://ann.example.com</a></span>");
    EXPECT_LACKS(page, "ICQ Number :");
    // birth_month 2 prints March, so months count from 0. The year follows because BirthYear is
    // on.
    EXPECT_HAS(page, "<tr><td>" + style1 + "Birthday :</span>" + style2 + "March 7, 1970</span></td></tr>");
    // Each skill line passes its own name to showComment on mouse-over, and an empty comments cell
    // is written once for the section.
    EXPECT_HAS(page, "&nbsp;&nbsp;<span class=\"profile_style2\" onmouseover=\"javascript:showComment('Welding');\" "
                     "onmouseout=\"javascript:hideComments();\">Welding</span><br>");
    EXPECT_HAS(page, "<td class=\"skill_comments\" id=\"td_comments\"></td>");
    // Custom fields only where their own name is switched on.
    EXPECT_HAS(page, "<tr><td>" + style1 + "Shoe :</span>" + style2 + "44</span></td></tr></table>");
    EXPECT_LACKS(page, "Pet");

    // The last profile has no next arrow; profile 1 no back arrow.
    EXPECT_HAS(site.page("page=profile", "frm_index=3"), "][Bob Ray][]");
    // Zed's page has both of its first brackets empty: his record has no photograph and there is
    // no earlier profile.
    EXPECT_HAS(site.page("page=profile", "frm_index=1"), "[][][Zed First][&nbsp;<a href=\"javascript:loadProfile(2);\">");
}

TEST(Profile, EdgeCasesOfTheRows) {
    Site site;
    Profile dr = person("", "Who");
    dr.title = "Dr";
    dr.middle_name = "X";
    dr.web_site = "HTTP://";
    dr.address = "Street";
    dr.city = "City";
    dr.state = "State";
    dr.zip_code = "999";
    dr.birth_day = 9;
    dr.birth_month = -1;
    // A Default0 photograph produces no image tag at all, as the empty first bracket below shows.
    dr.photograph = "Data\\Server\\SvrRoot\\Images\\Profiles\\Default0.JPG";
    Profile script = person("Eve", "Evil");
    // A javascript: web site must come out as plain text and never as a link target.
    script.web_site = "javascript:alert(1)";
    script.photograph = "Images/Profiles/User1.GIF";
    site.write_profiles({dr, script});
    site.write_config({{"WebSite", "TRUE"}, {"Address", "TRUE"}, {"BirthDay", "TRUE"}, {"DisplayImage", "TRUE"}});
    site.write_template("style1_mulkett_profile.inc",
                        "[<SERVERVALUE@PROFIMAGE>][<SERVERVALUE@PROFNAME>]<SERVERVALUE@PROFTOPSECT>");
    const std::string page = site.page("page=profile", "frm_index=1");
    EXPECT_HAS(page, "[][Dr Who]");
    EXPECT_LACKS(page, "WebSite");
    // For this record the address row ends after the street line; neither the city nor zip code
    // 999 appears anywhere on the page.
    EXPECT_HAS(page, "Street<br></span>");
    EXPECT_LACKS(page, "City");
    EXPECT_LACKS(page, "999");
    EXPECT_HAS(page, "Birthday :</span><span class=\"profile_style2\">???? 9</span>");
    // Middle name only with its setting.
    EXPECT_LACKS(page, "X ");

    const std::string second = site.page("page=profile", "frm_index=2");
    // A relative photograph path gets the same ../ prefix. Without scale_photograph the tag has no
    // width.
    EXPECT_HAS(second, "[<img border=0 src=\"../Images/Profiles/User1.GIF\">][Eve Evil]");
    EXPECT_HAS(second, "<span class=\"profile_style2\">javascript:alert(1)</span>");
    EXPECT_LACKS(second, "href=\"javascript:alert");

    // Without directory_config.dat every optional row is hidden.
    std::remove(site.ini("directory_config.dat").c_str());
    const std::string bare = site.page("page=profile", "frm_index=1");
    EXPECT_HAS(bare, "][Dr Who]<table border=0 width=100%></table>");
}

TEST(Pages, MissingBodyGivesTheErrorPage) {
    Site site;
    site.write_profiles(forty());
    for (const char* query : {"page=searchlist", "page=profile"}) {
        const std::string page = site.page(query);
        // 46 is the length of the expected prefix: 8 + 8 bytes for the HTML and HEAD lines, 22 for
        // the TITLE line, 8 for "<SCRIPT ".
        EXPECT_EQ(page.substr(0, 46), "<HTML>\r\n<HEAD>\r\n<TITLE>Error</TITLE>\r\n<SCRIPT ") << query;
        EXPECT_HAS(page, "var cal1LastDay = -1;");
        EXPECT_HAS(page, "</HEAD>\r\n<BODY>\r\n<nobr>\r\n<table ");
        EXPECT_HAS(page, " name=cal2 id=cal2 ");
        EXPECT_HAS(page, "onchange=\"javascript:monthChange(this);\"");
        EXPECT_HAS(page, "<option selected value=2>February</option>");
        EXPECT_HAS(page, "&lt;");
        EXPECT_HAS(page, "&gt;");
        const std::string end = "</nobr>\r\n</BODY>\r\n</HTML>\r\n";
        // Guards the substr below, which would throw on a page shorter than the expected ending.
        ASSERT_GE(page.size(), end.size());
        EXPECT_EQ(page.substr(page.size() - end.size()), end);
    }
}

TEST(Pages, MenuSelectAndPageChoice) {
    Site site;
    // Each template prints its own name and four MENUSELECT tags. A tag becomes "_sel" when its
    // content names the chosen page's menu item and empty otherwise, so "x" is never selected.
    const std::string menu = "<SERVERTAG@MENUSELECT>1</SERVERTAG@MENUSELECT>|<SERVERTAG@MENUSELECT>2</SERVERTAG@MENUSELECT>|"
                             "<SERVERTAG@MENUSELECT>3</SERVERTAG@MENUSELECT>|<SERVERTAG@MENUSELECT>x</SERVERTAG@MENUSELECT>";
    for (const char* name : {"search", "searchlist", "profile", "employeelist", "email"})
        site.write_template(std::string("style1_mulkett_") + name + ".inc", std::string(name) + ":" + menu);
    // search, searchlist and profile select item 1, list selects item 2 through the employeelist
    // template, and email selects item 3. A missing or unknown page falls back to the search
    // template with nothing selected. searchlist and profile get the body "a=1" because without a
    // body they give the error page.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"", "", "search:_sel|||"},
        {"page=search", "", "search:_sel|||"},
        {"page=searchlist", "a=1", "searchlist:_sel|||"},
        {"page=profile", "a=1", "profile:_sel|||"},
        {"page=list", "", "employeelist:|_sel||"},
        {"page=email", "", "email:||_sel|"},
        {"page=other", "", "search:|||"},
    };
    // The program writes "\r\n" after the template text.
    for (const auto& [query, body, expected] : cases) EXPECT_EQ(site.page(query, body), expected + "\r\n") << query;
}

TEST(Pages, ListsAndEmailHelper) {
    Site site;
    Profile a = person("Ann", "Lee");
    a.email = "ann@x";
    a.custom_names[0] = "Color";
    Profile b = person("Bob", "<b>");
    b.email = "bob@x";
    // Color and COLOR are one field name, and the list keeps the spelling met first.
    b.custom_names[0] = "COLOR";
    b.custom_names[1] = "Shoe";
    Profile c = person("Cy", "Sun");
    c.email = "cy@x";
    site.write_profiles({a, b, c});
    // The file holds "SKILL:" header lines, each followed by its comment lines. Only the headers
    // reach the select, after a blank option, with their quotes written as &quot;.
    vv::test::write_file(site.skills(), "SKILL:Welding\r\nMIG & TIG\r\nSKILL:Say \"hi\"\r\n");
    site.write_template("style1_mulkett_search.inc", "<SERVERVALUE@SKILLSLIST>|<SERVERVALUE@UDEFINEDLIST>|<SERVERVALUE@EMPLOYEELIST>");
    const std::string search = site.page("page=search");
    EXPECT_HAS(search, "<select  name=\"frm_skillslist\">   <option value=\"\"></option>\n"
                       "   <option value=\"Welding\">Welding</option>\n"
                       "   <option value=\"Say &quot;hi&quot;\">Say &quot;hi&quot;</option>\n</select>");
    // The custom field list opens with "User Defined", then gives each distinct name once.
    EXPECT_HAS(search, "<select  name=\"frm_udefinedlist\">   <option value=\"User Defined\">User Defined</option>\n"
                       "   <option value=\"Color\">Color</option>\n   <option value=\"Shoe\">Shoe</option>\n</select>");
    EXPECT_HAS(search, "<option value=\"Bob &lt;b&gt;\">Bob &lt;b&gt;</option>");

    site.write_template("style1_mulkett_employeelist.inc", "<SERVERVALUE@EMPLOYEELISTLONG>");
    // Option values are the zero-based record indexes, which the email page reads back as
    // frm_employeelist.
    EXPECT_EQ(site.page("page=list"),
              "<select size=15 MULTIPLE onchange=\"javascript:selectChange();\" name=\"frm_employeelist\">"
              "   <option value=\"0\">Ann Lee</option>\n   <option value=\"1\">Bob &lt;b&gt;</option>\n"
              "   <option value=\"2\">Cy Sun</option>\n</select>\r\n");

    site.write_template("style1_mulkett_email.inc",
                        "<SERVERVALUE@EMPLOYEELISTTO>|<SERVERVALUE@EMPLOYEELISTTOOTHERS>|<SERVERVALUE@EMPLOYEELISTTOBUTTON>|"
                        "<SERVERVALUE@CCLISTINCLUDE>|<SERVERVALUE@EMPLOYEELISTWITHBLANK>");
    // Chosen on the list page: Cy (addressee), then Ann and Bob as copies.
    const std::string email = site.page("page=email", "frm_employeelist=2&frm_employeelist=0&frm_employeelist=1");
    EXPECT_HAS(email, "<select  id=\"to_other\"  name=\"frm_employeelist\">   <option value=\"ann@x\">Ann Lee</option>\n"
                      "   <option value=\"bob@x\">Bob &lt;b&gt;</option>\n   <option value=\"cy@x\" SELECTED>Cy Sun</option>\n");
    EXPECT_HAS(email, "|<input name=\"frm_TO_Other\" id=\"to_other\" size=50 style=\"display:none;\">|"
                      "<input type=\"button\" value=\"Other\" onclick=\"javascript:clickButton(this.parentNode);\">|");
    EXPECT_EQ(count_of(email, "<tr class=\"CC_Gen_row\">"), 2u);
    EXPECT_HAS(email, "<tr class=\"CC_Gen_row\"><td><select  id=\"cc_other\"  name=\"frm_CC\">   <option value=\"\"></option>\n"
                      "   <option value=\"ann@x\" SELECTED>Ann Lee</option>\n");
    EXPECT_HAS(email, "<option value=\"bob@x\" SELECTED>Bob &lt;b&gt;</option>\n   <option value=\"cy@x\">Cy Sun</option>\n"
                      "</select><input name=\"frm_CC_Other\" id=\"cc_other\" size=50 style=\"display:none;\" "
                      "onchange=\"javascript:addRow(this);\">&nbsp;&nbsp;&nbsp;<input type=\"button\" value=\"Other\" "
                      "onclick=\"javascript:clickButton(this.parentNode);\"></td></tr><tr height=3><td></td></tr>|");
    // EMPLOYEELISTWITHBLANK is an unselected list with a leading blank option, wired to addRow for
    // adding further copies.
    EXPECT_HAS(email, "|<select id=\"cc_other\" onchange=\"javascript:addRow(this);\" name=\"frm_employeelist\">"
                      "   <option value=\"\"></option>\n   <option value=\"ann@x\">Ann Lee</option>\n");

    // An address typed on the list page: shown (escaped) in the free field.
    const std::string typed = site.page("page=email", "frm_email=%22%3E%3Cscript%3Ex");
    EXPECT_HAS(typed, "<select  id=\"to_other\"  style=\"display:none;\"  name=\"frm_employeelist\">");
    EXPECT_HAS(typed, "<input name=\"frm_TO_Other\" id=\"to_other\" value=\"&quot;&gt;&lt;script&gt;x\" size=50>|"
                      "<input type=\"button\" value=\"Employee\"");
    EXPECT_HAS(typed, "|<tr height=3><td></td></tr>|");
}

TEST(Pages, CommentScriptAndStyleSheet) {
    Site site;
    vv::test::write_file(site.skills(),
                         "before the first\r\nSKILL:Welding\r\nMIG <b>&</b> TIG\r\nsecond 'line'\r\nSKILL:Say \"hi\"\r\n");
    site.write_appearance({{"NF_B", "TRUE"}, {"NF_X", "9"}, {"NF_C", "clNavy"}, {"MF_I", "TRUE"}, {"MF_U", "TRUE"},
                           {"MF_X", "42"}, {"MF_C", "$000000FF"}});
    site.write_template("style1_mulkett_profile.inc", "<SERVERVALUE@COMMENTSARRAY>|<SERVERVALUE@PROFILECSS>");
    const std::string page = site.page("page=profile", "frm_index=1");
    // Each comment line is HTML-escaped, and the lines are joined with "&nbsp;<br>&nbsp;". The &
    // of every escape produced from the data is then written as \x26 so the script string stays
    // literal. A quote in a skill name is backslash-escaped, and a skill without comment lines
    // gets "".
    EXPECT_EQ(page.substr(0, page.find('|')),
              "SCArray = new Array;\n"
              "SCArray[\"Welding\"]=\"MIG \\x26lt;b\\x26gt;\\x26amp;\\x26lt;/b\\x26gt; TIG&nbsp;<br>&nbsp;"
              "second \\x26#39;line\\x26#39;\";\n"
              "SCArray[\"Say \\\"hi\\\"\"]=\"\";\n");
    // NF_ keys shape the rule repeated for the normal selectors: NF_B gives bold and clNavy comes
    // out as #000080. MF_ keys shape .profile_style2: italic, underline, and $000000FF written as
    // #FF0000.
    const std::string nf = "{ profile_style1: bold  12px 'Verdana' ;  color: #000080; }\r\n";
    EXPECT_EQ(page.substr(page.find('|') + 1), ".normal " + nf + "td " + nf + "input " + nf + "textarea " + nf + "select " +
                                                   nf + ".profile_style2 { font: italic  12px 'Arial' ; "
                                                   "text-decoration: underline;  color: #FF0000; }\r\n\r\n");

    std::remove(site.skills().c_str());
    // Without Skills.dat the array is declared and left empty.
    EXPECT_EQ(site.page("page=profile", "frm_index=1").substr(0, 22), "SCArray = new Array;\n|");
}

TEST(Pages, RequestAndDataTextIsEscaped) {
    Site site;
    Profile p = person("<script>", "O'Neil\"");
    p.email = "x');alert(1);('";
    p.position = "<i>";
    p.company = "A&B";
    set_skills(p, {"C'++</span>"});
    p.custom_names[0] = "Note";
    p.custom_values[0] = "<img src=x>";
    site.write_profiles({p});
    site.write_config({{"Company", "TRUE"}, {"Email", "TRUE"}, {"Skills", "TRUE"}, {"Note", "TRUE"}});
    site.write_template("style1_mulkett_searchlist.inc",
                        "<SERVERVALUE@SEARCHLIST>|<SERVERTAG@QUERYVAL>frm_x</SERVERTAG@QUERYVAL>");
    site.write_template("style1_mulkett_profile.inc", "<SERVERVALUE@PROFNAME>|<SERVERVALUE@PROFTOPSECT>");
    const std::string list = site.page("page=searchlist", "frm_x=%3Cb%3E%22");
    // Data text is HTML-escaped, with ' as &#39; and " as &quot;.
    EXPECT_HAS(list, ">&lt;script&gt; O&#39;Neil&quot;</a>");
    EXPECT_HAS(list, "<td>&lt;i&gt;</td>");
    // Script string first, then attribute: the quote is \' once the browser has read the attribute.
    EXPECT_HAS(list, "sendEmail('x\\&#39;);alert(1);(\\&#39;');");
    // QUERYVAL echoes the decoded frm_x value, <b>", as escaped text followed by the line ending.
    EXPECT_HAS(list, "|&lt;b&gt;&quot;\r\n");
    const std::string profile = site.page("page=profile", "frm_index=1");
    EXPECT_HAS(profile, "&lt;script&gt; O&#39;Neil&quot;|");
    EXPECT_HAS(profile, "A&amp;B");
    EXPECT_HAS(profile, "showComment('C\\&#39;++\\x3C/span\\x3E');");
    EXPECT_HAS(profile, ">C&#39;++&lt;/span&gt;</span><br>");
    EXPECT_HAS(profile, "&lt;img src=x&gt;");
    // Neither raw tag from the data may appear anywhere on the profile page.
    EXPECT_LACKS(profile, "<script>");
    EXPECT_LACKS(profile, "<img src=x>");
}

// Hostile requests and damaged files against the real templates: always a
// whole page, never a crash.
TEST(Pages, HostileRequestsAndFiles) {
    Site site;
    std::vector<Profile> ps = forty();
    std::string bytes = test::record_file(ps);
    // Record 2: every length byte of the first name and skill slots oversized, no "END LIST".
    for (std::size_t at = kRecordSize; at < 2 * kRecordSize; ++at) bytes[at] = '\xFF';
    bytes += std::string(1000, 'x'); // not a multiple of the record size
    vv::test::write_file(site.master(), bytes);
    // A single skill whose only comment line is 5 MiB long.
    vv::test::write_file(site.skills(), "SKILL:Big\r\n" + std::string(5 * 1024 * 1024, 'c') + "\r\n");
    site.write_config({{"Skills", "TRUE"}, {"Company", "TRUE"}, {"DisplayImage", "TRUE"}});
    // 300 entries cycling through i % 7 - 2: i=0 gives -2 and i=6 gives 4, so negative and
    // repeated indexes are both sent.
    const std::string many_cc = [] {
        std::string b;
        for (int i = 0; i < 300; ++i) b += "frm_employeelist=" + std::to_string(i % 7 - 2) + "&";
        return b;
    }();
    // frm_index=% is an escape with no digits, and page=%00%FF decodes to a NUL and a byte above
    // 127.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"page=searchlist", "frm_index=0"},          {"page=searchlist", "frm_index=-1"},
        {"page=searchlist", "frm_index=999999"},     {"page=searchlist", "frm_index=abc"},
        {"page=searchlist", "frm_index=2147483647"}, {"page=searchlist", "frm_skillslist=x&frm_index=%"},
        {"page=profile", "frm_index=0"},             {"page=profile", "frm_index=-1"},
        {"page=profile", "frm_index=2"},             {"page=profile", "frm_index=999999"},
        {"page=profile", "frm_index=abc"},           {"page=profile", "frm_index=2147483647"},
        {"page=email", many_cc},                     {"page=email", "frm_employeelist=&frm_employeelist=9"},
        {"page=list", ""},                           {"page=search", "x"},
        {"page=%00%FF", ""},
    };
    for (const auto& [query, body] : cases) {
        const vv::test::ProcessResult r = site.run(query, body);
        EXPECT_EQ(r.exit_code, 0) << query << " " << body.substr(0, 40) << r.err;
        EXPECT_EQ(r.signal, 0);
        // A whole page has to reach its closing html tag, whatever the request or the files held.
        EXPECT_TRUE(has(r.out, "</html>")) << query << " " << body.substr(0, 40) << "\n" << r.out.substr(0, 2000);
        EXPECT_LACKS(r.out, "UNKNOWN TAG FOUND");
        EXPECT_LACKS(r.out, "Can't Open File");
    }
    // frm_index 999999 reads the first record; -1 pages from the start.
    EXPECT_HAS(site.run("page=profile", "frm_index=999999").out, "P1 L1");
    EXPECT_HAS(site.run("page=searchlist", "frm_index=-1").out, "<b>1</b>");
}

} // namespace
} // namespace vv::directory
