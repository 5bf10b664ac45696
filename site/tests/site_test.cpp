// The home and help programs run as the server runs them.
#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

using namespace vv::test;

namespace {

TEST(Homepage, ShowsTheDecodedWelcomeMessageEscapedInTheFrame) {
    // The cases cover "+" as a space, an encoded CRLF shown as <br>, markup and "&" escaped with
    // "%%" read as one "%", an encoded byte passed through, and an empty message.
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Welcome+to+the+company+intranet!", "Welcome to the company intranet!"},
        {"Line+one%0D%0ALine+two", "Line one<br>Line two"},
        {"%3Cscript%3Ealert(1)%3C%2Fscript%3E+%26+100%%", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; 100%"},
        {"Caf%E9", "Caf\xE9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A fresh root for each case, so each run reads only its own settings.
        InstallRoot root({VV_PROGRAM_HOMEPAGE});
        write_file(root.ini("server_config.dat"), settings_bytes({{"Port", "8080"}, {"WMessage", c.stored}}));
        ProcessResult r = run_cgi(root, "homepage.exe", "");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // The output must begin with the CGI header and its blank line.
        EXPECT_EQ(r.out.rfind("Content-Type: text/html\r\n\r\n", 0), 0u);
        EXPECT_NE(r.out.find(std::string("id=\"welcome\">") + c.shown + "</p>"), std::string::npos)
            << c.stored << "\n" << r.out;
        // The frame: the home tab is the current one, the help tab a link.
        EXPECT_NE(r.out.find("System_tab_home_on.gif"), std::string::npos);
        EXPECT_NE(r.out.find("<a href=\"help.exe\">"), std::string::npos);
        // Every tag on the page must have been filled.
        EXPECT_EQ(r.out.find("UNKNOWN TAG FOUND"), std::string::npos);
    }
}

TEST(HelpPage, ExplainsEachTabWithTheHelpTabCurrent) {
    InstallRoot root({VV_PROGRAM_SITE_HELP});
    ProcessResult r = run_cgi(root, "help.exe", "");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Each tab's section is found by its id.
    for (const char* id : {"help_home", "help_directory", "help_schedule", "help_resources", "help_online", "help_help"})
        EXPECT_NE(r.out.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    EXPECT_NE(r.out.find("System_tab_help_on.gif"), std::string::npos);
    EXPECT_NE(r.out.find("<a href=\"homepage.exe\">"), std::string::npos);
    EXPECT_EQ(r.out.find("UNKNOWN TAG FOUND"), std::string::npos);
}

} // namespace
