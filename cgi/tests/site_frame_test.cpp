// The site frame as the fill loop meets it: tags of a template filled with
// the frame handler over real settings files in a temporary install root.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "cgi/quorl_standard_servertags.h"
#include "foundation/tesmon_standard_ini.h"
#include "testsupport/testsupport.h"

namespace {

using namespace vv;
using vv::test::settings_bytes;
using vv::test::write_file;

// Each test runs with the current directory set to a fresh install root, because the frame handler
// reads settings relative to the console base. The settings directory is emptied first, so only
// files written by the test exist. reset_settings_store runs after each write and at teardown, so
// the next lookup reads the files as they are now.
class SiteFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old directory is saved so TearDown can return to it. Without that, later tests in
        // the process would run inside this test's root.
        ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
        ASSERT_EQ(chdir(root_.path().c_str()), 0); // the console's base: the install root
        // Start from no settings at all, whatever defaults the install brings.
        std::filesystem::remove_all(root_.ini(""));
        reset_settings_store();
    }
    void TearDown() override {
        reset_settings_store();
        ASSERT_EQ(chdir(old_cwd_), 0);
    }
    // Writes the whole file from the pairs, replacing its contents. A later call for the same file
    // therefore drops keys not listed again, as the bad-colour case shows when CompName vanishes.
    void settings(const std::string &file, const std::vector<std::pair<std::string, std::string>> &pairs) {
        write_file(root_.ini(file), settings_bytes(pairs));
        reset_settings_store();
    }
    // Only the frame handler for the console base is in the list, so any tag it does not know
    // fills as the unknown-tag text.
    std::string fill(const std::string &page) {
        return cgi::fill_template(page, {cgi::frame_tag_handler(Base::Console)});
    }
    vv::test::InstallRoot root_;
    char old_cwd_[4096];
};

const std::string kOff = "<td><a href=\"homepage.exe\"><img width=\"65\" height=\"25\" border=\"0\" "
                         "src=\"../Images/System/System_tab_home_off.gif\"></a></td>\n";

// With all four module switches off, only home and help are drawn, with the spacer cell before
// help. The number inside MENUITEMS selects the tab drawn on, and 0 selects neither.
TEST_F(SiteFrame, TabBarShowsModulesByTheirSwitchesAndTheCurrentTabOn) {
    for (const char *f :
         {"directory_config.dat", "schedule_config.dat", "resource_config.dat", "online_config.dat"})
        settings(f, {{"ShowPage", "FALSE"}});
    const std::string help_off =
        "<td width=100%></td><td><a href=\"help.exe\"><img width=\"58\" height=\"25\" "
        "border=\"0\" src=\"../Images/System/System_tab_help_off.gif\"></a></td>\n";
    EXPECT_EQ(fill("<SERVERTAG@MENUITEMS>0</SERVERTAG@MENUITEMS>"), kOff + help_off);

    // "TRUE" and "true" both turn a module on, so the switch is read without regard to case.
    settings("schedule_config.dat", {{"ShowPage", "TRUE"}});
    settings("online_config.dat", {{"ShowPage", "true"}});
    EXPECT_EQ(fill("<SERVERTAG@MENUITEMS>3</SERVERTAG@MENUITEMS>"),
              kOff +
                  "<td><img border=\"0\" width=\"160\" height=\"25\" "
                  "src=\"../Images/System/System_tab_vorbel_on.gif\"></td>\n"
                  "<td><a href=\"saphine.exe\"><img width=\"146\" height=\"25\" border=\"0\" "
                  "src=\"../Images/System/System_tab_saphine_off.gif\"></a></td>\n" +
                  help_off);
    // 6 selects help: the bar still opens with home off and ends with help drawn on, without a
    // link.
    const std::string bar6 = fill("<SERVERTAG@MENUITEMS>6</SERVERTAG@MENUITEMS>");
    const std::string help_on = "<td width=100%></td><td><img border=\"0\" width=\"58\" height=\"25\" "
                                "src=\"../Images/System/System_tab_help_on.gif\"></td>\n";
    EXPECT_EQ(bar6.substr(bar6.size() - help_on.size()), help_on);
    EXPECT_EQ(bar6.find(kOff), 0u);
}

// With no module files, 1 draws home on, followed directly by the spacer and help. A missing file
// hides its module just as a FALSE switch does.
TEST_F(SiteFrame, MissingModuleSettingsHideTheirTabs) {
    // No module settings files at all: home and help only.
    const std::string bar = fill("<SERVERTAG@MENUITEMS>1</SERVERTAG@MENUITEMS>");
    EXPECT_EQ(bar.find("mulkett"), std::string::npos);
    EXPECT_EQ(bar.find("<td><img border=\"0\" width=\"65\" height=\"25\" "
                       "src=\"../Images/System/System_tab_home_on.gif\"></td>\n<td width=100%></td><td>"),
              0u);
}

TEST_F(SiteFrame, ValueTagsFromTheAppearanceSettings) {
    // The named clNavy gives #000080. "$0080FF00" gives #00FF80 and decimal 255 gives #FF0000, so
    // the value's low byte is red, then green, then blue. XCOLOR repeats PCOLOR, and MENUCOLOR
    // comes out the same with no setting. SITENAME is the company name HTML-escaped, followed by a
    // fixed suffix.
    settings("server_appearance.dat",
             {{"CompName", "Acme & Co"}, {"PCol", "clNavy"}, {"BCol", "$0080FF00"}, {"SCol", "255"}});
    struct Case {
        const char *tag;
        const char *expected;
    } cases[] = {
        {"PCOLOR", "#000080"}, {"XCOLOR", "#000080"},    {"BCOLOR", "#00FF80"},
        {"SCOLOR", "#FF0000"}, {"MENUCOLOR", "#DFCF92"}, {"SITENAME", "Acme &amp; Co Vuriruri Site"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fill(std::string("<SERVERVALUE@") + c.tag + ">"), c.expected) << c.tag;

    // After the file is replaced with an unreadable PCol, both colours fall back to #000000. The
    // site name is the suffix alone, leading space included.
    settings("server_appearance.dat", {{"PCol", "not a colour"}});
    EXPECT_EQ(fill("<SERVERVALUE@PCOLOR>|<SERVERVALUE@BCOLOR>|<SERVERVALUE@SITENAME>"),
              "#000000|#000000| Vuriruri Site");
}

TEST_F(SiteFrame, StylesheetRulesFromTheFontSettings) {
    // Sizes are not pixel counts here: 9 for the normal font and 42 for the other both give 12px,
    // and 7 for the heading gives 18px.
    settings("server_appearance.dat", {{"NF_B", "TRUE"},
                                       {"NF_X", "9"},
                                       {"NF_C", "clNavy"},
                                       {"HF_I", "TRUE"},
                                       {"HF_U", "TRUE"},
                                       {"HF_X", "7"},
                                       {"MF_B", "TRUE"},
                                       {"MF_I", "TRUE"},
                                       {"MF_X", "42"},
                                       {"MF_C", "clRed"}});
    // One normal rule is shared by .normal, td, input, textarea, select and .color_style1. The
    // heading and .color_style2 get rules of their own.
    const std::string normal = "{ font: bold  12px 'Verdana' ;  color: #000080; }\r\n";
    EXPECT_EQ(fill("<SERVERVALUE@SITECSS>"),
              ".normal " + normal + "td " + normal + "input " + normal + "textarea " + normal + "select " +
                  normal +
                  ".heading { font: italic  18px 'Times New Roman' ; text-decoration: underline;  color: "
                  "#000000; }\r\n"
                  ".color_style1 " +
                  normal + ".color_style2 { font: bold italic  12px 'Arial' ;  color: #FF0000; }\r\n");

    // With an empty file the normal rule falls back to normal weight, 12px, Arial and black; only
    // that first rule is compared.
    settings("server_appearance.dat", {});
    const std::string defaults = ".normal { font: normal  12px 'Arial' ;  color: #000000; }\r\n";
    EXPECT_EQ(fill("<SERVERVALUE@SITECSS>").substr(0, defaults.size()), defaults);
}

TEST_F(SiteFrame, LogoLink) {
    // The case whose file is Default0.JPG draws an empty link with no image. Otherwise the path
    // from Images onward becomes a relative address with forward slashes, whatever precedes it.
    // ScaleLogo TRUE adds a 130 by 80 size. The website is HTML-escaped, and a missing one gives
    // an empty href.
    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        std::string expected;
    } cases[] = {
        {{{"CompLogo", "Data\\Server\\SvrRoot\\Images\\CompanyLogo\\Default0.JPG"},
          {"CompWebsite", "http://a.example"}},
         "<a border=0 href=\"http://a.example\"></a>"},
        {{{"CompLogo", "C:\\VV\\Data\\Server\\SvrRoot\\Images\\CompanyLogo\\acme.jpg"},
          {"CompWebsite", "http://a.example/?x=1&y=2"},
          {"ScaleLogo", "TRUE"}},
         "<a border=0 href=\"http://a.example/?x=1&amp;y=2\"><image border=0 width=130 height=80 "
         "src=\"../Images/CompanyLogo/acme.jpg\"></a>"},
        {{{"CompLogo", "Images\\CompanyLogo\\acme.gif"}, {"ScaleLogo", "FALSE"}},
         "<a border=0 href=\"\"><image border=0 src=\"../Images/CompanyLogo/acme.gif\"></a>"},
    };
    for (const Case &c : cases) {
        settings("server_appearance.dat", c.settings);
        EXPECT_EQ(fill("<SERVERVALUE@COMPANYLOGO>"), c.expected);
    }
}

// Without settings each block drops out with everything inside it. Once UserEdit and MakeBooking
// are on, each block keeps its inner text and tags. The inner tags are filled as well, and an
// unknown one gives the unknown-tag text.
TEST_F(SiteFrame, PermissionBlocksKeepOrDropTheirInnerTags) {
    const std::string page =
        "[<SERVERTAG@USERCANEDITCAL>a<SERVERVALUE@MENUCOLOR></SERVERTAG@USERCANEDITCAL>]"
        "[<SERVERTAG@USERCANEDITCRES>b<SERVERVALUE@NOSUCHTAG></SERVERTAG@USERCANEDITCRES>]";
    EXPECT_EQ(fill(page), "[][]");
    settings("schedule_config.dat", {{"UserEdit", "TRUE"}});
    settings("resource_config.dat", {{"MakeBooking", "TRUE"}});
    EXPECT_EQ(fill(page), "[a#DFCF92][bUNKNOWN TAG FOUND!!!]");
    // Read directly, the same switches give true, matching the blocks kept above.
    EXPECT_TRUE(cgi::schedule_user_edit(Base::Console));
    EXPECT_TRUE(cgi::resource_make_booking(Base::Console));
}

// A tag the frame handler does not know yields an empty optional, so another handler in the fill
// list can take it.
TEST_F(SiteFrame, OtherTagsAreLeftToTheNextHandler) {
    cgi::FoundTag tag;
    tag.name = "COMPANYCALANDER";
    tag.kind = "VALUE";
    EXPECT_FALSE(cgi::handle_frame_tags(tag).has_value());
}

} // namespace
