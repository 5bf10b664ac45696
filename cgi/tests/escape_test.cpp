/*
 * Compares each escaping helper with exact expected strings. html_escape handles markup characters
 * and both quotes, and html_escape_lines also turns line breaks into <br>. js_string_escape
 * escapes script strings, and js_attribute_escape escapes script strings placed inside an HTML
 * attribute.
 */
#include "cgi/escape.h"

#include <gtest/gtest.h>

using namespace vv::cgi;

TEST(Escape, HtmlText) {
    EXPECT_EQ(html_escape("<b>Tom & \"Jerry\"'s</b>"), "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&#39;s&lt;/b&gt;");
    // Bytes at or above 0x80 pass through unchanged, so no encoding conversion happens.
    EXPECT_EQ(html_escape("plain caf\xE9"), "plain caf\xE9");
    EXPECT_EQ(html_escape(""), "");
}

TEST(Escape, HtmlLines) {
    // CR LF, a lone LF and a lone CR each become exactly one <br>, so CR LF is one break, not two.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\r\nb", "a<br>b"}, {"a\nb", "a<br>b"},   {"a\rb", "a<br>b"},
        {"a\r\n\r\nb", "a<br><br>b"}, {"<x>\n", "&lt;x&gt;<br>"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(html_escape_lines(c.in), c.out) << c.in;
}

TEST(Escape, ScriptStringCannotEndTheStringOrTheScript) {
    // "<", ">" and "&" become \x3C, \x3E and \x26, so neither a closing script tag nor an entity
    // appears literally. Control bytes use short escapes or \x00.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"it's", "it\\'s"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"</script><script>alert(1)</script>", "\\x3C/script\\x3E\\x3Cscript\\x3Ealert(1)\\x3C/script\\x3E"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"&amp;", "\\x26amp;"},
        {"caf\xE9", "caf\xE9"},
    };
    for (const auto& c : cases) EXPECT_EQ(js_string_escape(c.in), c.out) << c.in;
}

// A script string inside a double- or single-quoted attribute: the attribute
// can neither end early nor, once the browser has decoded it (entities, and
// percent escapes of a javascript: address), leave the script string.
TEST(Escape, ScriptStringInsideAnAttribute) {
    // Unlike the plain script escape, quotes become a backslash plus an HTML entity. The attribute
    // then sees no closing quote, and after entity decoding the script still sees an escaped
    // quote. "%" becomes \x25, so no percent escape can decode into a quote.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"m\" autofocus onfocus=alert(document.domain) y=\"",
         "m\\&quot; autofocus onfocus=alert(document.domain) y=\\&quot;"},
        {"it's", "it\\&#39;s"},
        {"%27);alert(1);//", "\\x2527);alert(1);//"},
        {"a<b>&c", "a\\x3Cb\\x3E\\x26c"},
        {"back\\slash", "back\\\\slash"},
        {"plain@example.com", "plain@example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(js_attribute_escape(c.in), c.out) << c.in;
}
