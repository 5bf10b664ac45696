/*
 * Checks the form-field lookup directly on literal texts, and the CGI request reader by running a
 * separate probe program with a chosen environment and standard input. form_field is checked for
 * whole-name matching, first-occurrence wins, plus and percent decoding, and a length cut.
 * read_cgi_request and read_cgi_body are checked by comparing the probe's echoed lines.
 */
#include "cgi/cgi_request.h"

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

using vv::cgi::form_field;

// An empty expectation covers both an absent field and an empty one. "b" in "ab=1" shows that a
// name must equal a whole field name. "x=1&x=2" shows the first occurrence wins, "a=1?b=2" shows
// "?" also separates fields, and "A" against "a=1" shows names are case-sensitive.
TEST(FormField, FindsAndDecodesWholeFieldNames) {
    const struct {
        const char* name;
        const char* text;
        std::string value;
    } cases[] = {
        {"frm_notes", "frm_a=1&frm_notes=Hello+there%21%0D%0Aok", "Hello there!\r\nok"},
        {"x", "x=1&x=2", "1"},
        {"b", "ab=1", ""},
        {"day", "frm_day=12&day=3", "3"},
        {"day", "frm_day=12", ""},
        {"page", "page=details&frm_day=12", "details"},
        {"a", "a=&b=2", ""},
        {"a", "a", ""},
        {"b", "a=1?b=2", "2"},
        {"a", "a=100%%", "100%"},
        {"a", "a=%e9t%C3%A9", "\xE9t\xC3\xA9"},
        // A "%" without two hexadecimal digits stays as it is.
        {"a", "a=50%", "50%"},
        {"a", "a=50%4", "50%4"},
        {"a", "a=%zz&b=1", "%zz"},
        {"a", "a=%", "%"},
        {"a", "a=x%2", "x%2"},
        {"a", "a=%00", std::string(1, '\0')},
        {"A", "a=1", ""},
    };
    // The streamed name and text label the failing row, since every row shares one expression.
    for (const auto& c : cases) EXPECT_EQ(form_field(c.name, c.text), c.value) << c.name << " in " << c.text;
}

TEST(FormField, ValuesAreCutToTenThousandCharacters) {
    const std::string long_value(12000, 'v');
    // The 12000-character value comes back as its first 10000, yet "b" after it is still found, so
    // the cut limits only the returned value and not the scan.
    EXPECT_EQ(form_field("a", "a=" + long_value + "&b=2"), std::string(10000, 'v'));
    EXPECT_EQ(form_field("b", "a=" + long_value + "&b=2"), "2");
    // The cut counts the encoded characters; a "%" at the cut reads nothing beyond it.
    const std::string encoded = "a=" + std::string(9999, 'x') + "%41%41";
    // The encoded value is 9999 x's then "%41%41", so the 10000th encoded character is the first
    // "%". Its hex digits fall past the cut, so it stays literal.
    EXPECT_EQ(form_field("a", encoded), std::string(9999, 'x') + "%");
}

namespace {

// Runs the built probe in a new temporary directory with exactly the given environment, input and
// arguments; the TempDir lives only for this call.
vv::test::ProcessResult probe(const std::map<std::string, std::string>& env, const std::string& input,
                              const std::vector<std::string>& args = {}) {
    vv::test::TempDir dir;
    return vv::test::run_process(VV_PROGRAM_CGI_REQUEST_PROBE, args, dir.path(), env, input);
}

} // namespace

// A body is read only up to CONTENT_LENGTH, and "1,024" reads as 1024, so "extra" stays unread. A
// shorter input ends the body early, and an oversized length reads what is there. A length that is
// non-numeric, zero, negative or empty gives no body. Without a length, the input is ignored.
TEST(ReadCgiRequest, ReadsQueryAndBodyAsTheServerSendsThem) {
    const std::string body(1024, 'b');
    const struct {
        std::map<std::string, std::string> env;
        std::string input;
        std::string query, form;
    } cases[] = {
        {{}, "", "", ""},
        {{{"QUERY_STRING", "page=details&frm_day=12"}}, "ignored", "page=details&frm_day=12", ""},
        {{{"CONTENT_LENGTH", "1,024"}, {"REQUEST_METHOD", "POST"}}, body + "extra", "", body},
        {{{"CONTENT_LENGTH", "10"}}, "short", "", "short"}, // the input ends first
        {{{"CONTENT_LENGTH", "2000000000"}}, "a=1", "", "a=1"},
        {{{"CONTENT_LENGTH", "abc"}}, "a=1", "", ""},
        {{{"CONTENT_LENGTH", "0"}}, "a=1", "", ""},
        {{{"CONTENT_LENGTH", "-5"}}, "a=1", "", ""},
        {{{"CONTENT_LENGTH", ""}}, "a=1", "", ""},
    };
    for (const auto& c : cases) {
        const auto result = probe(c.env, c.input);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        // The page line is computed with form_field on the same query, so it follows that function
        // rather than restating it.
        EXPECT_EQ(result.out, "Content-Type: text/html\r\n\r\nquery=" + c.query + "\r\nform=" + c.form + "\r\npage=" +
                                  form_field("page", c.query) + "\r\n");
    }
}

// With --body-later the probe prints form_text before calling read_cgi_body, and it is still empty
// there; the body shows only after that call.
TEST(ReadCgiRequest, BodyCanBeReadLater) {
    const auto result = probe({{"CONTENT_LENGTH", "3"}, {"QUERY_STRING", "page=search"}}, "a=1", {"--body-later"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "Content-Type: text/html\r\n\r\nbefore=\r\nquery=page=search\r\nform=a=1\r\npage=search\r\n");
}
