/*
 * Tests the server-tag template engine. It covers reading template files, finding and replacing
 * block tags (<SERVERTAG@name>…</SERVERTAG@name>) and value tags (<SERVERVALUE@name>), filling
 * whole pages through handler lists, include tags and two HTML builders. A handler maps a found
 * tag to optional text, and the first handler that answers supplies the replacement.
 * reference_fill spells out the fill loop one tag at a time, and a randomized test checks that
 * fill_template yields the same page. Tests that use the query tags set the namespace variable
 * form_text first, because those tags read it.
 */
#include "cgi/tesmon_standard_servertags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "cgi/cgi_request.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv::cgi;
using vv::test::InFolder;

namespace {

// A handler answering from a table of names.
TagHandler table(std::map<std::string, std::string> replacements) {
    // The map is moved into the closure, so each returned handler owns its table. A name missing
    // from the table gives nullopt, which lets the loop try the next handler or fall back to the
    // unknown-tag text.
    return [replacements = std::move(replacements)](const FoundTag& tag) -> std::optional<std::string> {
        const auto it = replacements.find(tag.name);
        if (it == replacements.end()) return std::nullopt;
        return it->second;
    };
}

// For example, block("FOO", "bar") gives "<SERVERTAG@FOO>bar</SERVERTAG@FOO>".
std::string block(const std::string& name, const std::string& inner) {
    return "<SERVERTAG@" + name + ">" + inner + "</SERVERTAG@" + name + ">";
}

// Value tags have no closing part: value("QUERY") gives "<SERVERVALUE@QUERY>".
std::string value(const std::string& name) { return "<SERVERVALUE@" + name + ">"; }

// The fill loop exactly as the tag grammar defines it: one tag at a time, each
// found again from the start of the whole page.
std::string reference_fill(std::string page, const std::vector<TagHandler>& handlers) {
    // Block tags are searched first, and value tags only when no block tag remains anywhere.
    // Because every search restarts at the top of the edited page, text brought in by a
    // replacement is searched again, and a block tag it contains comes before any remaining value
    // tag.
    auto next = [&] {
        FoundTag tag = find_block_tag(page);
        return tag.name == "NULL" ? find_value_tag(page) : tag;
    };
    // The name "NULL" is the only stop signal. An unfinished tag comes back with an empty name, so
    // it is still handled and replaced rather than ending the loop.
    for (FoundTag tag = next(); tag.name != "NULL"; tag = next()) {
        // An include tag is spliced into the page by handle_include_tags itself, so the handlers
        // never see it.
        if (handle_include_tags(tag, page)) continue;
        std::optional<std::string> text;
        // Handlers are tried in list order, and the first one that returns text wins.
        for (const auto& handler : handlers)
            if ((text = handler(tag))) break;
        const std::string replacement = text ? *text : "UNKNOWN TAG FOUND!!!";
        // The tag's kind picks the replacer: "TAG" removes the whole block with its closing tag,
        // while anything else removes only the value tag.
        page = tag.kind == "TAG" ? replace_block_tag(replacement, page, tag) : replace_value_tag(replacement, page, tag);
    }
    return page;
}

} // namespace

// Each pair maps the file's bytes to the expected text. CR LF, a lone CR and LF all become LF, one
// final line break is dropped ("a\n\n" gives "a\n"), and embedded NUL bytes survive.
TEST(ReadTemplate, LinesJoinedWithLineFeeds) {
    vv::test::TempDir dir;
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb"}, {"a\nb", "a\nb"}, {"a\rb\r", "a\nb"}, {"", ""}, {"a\n\n", "a\n"}, {"\r\n", ""},
        {std::string("x\0y", 3), std::string("x\0y", 3)},
    };
    // Every case rewrites the same file, so each read sees only that case's bytes.
    for (const auto& c : cases) {
        vv::test::write_file(dir / "t.inc", c.bytes);
        // The file is written as "t.inc" and read as "T.INC", so the name must match regardless of
        // case.
        EXPECT_EQ(read_template(dir / "T.INC"), c.text) << c.bytes;
    }
    // A missing file reads as empty text rather than failing.
    EXPECT_EQ(read_template(dir / "missing.inc"), "");
}

// Finding rules shown by the table: no tag gives "NULL" with empty inner text, and nested blocks
// yield the outermost block with its inner text whole. A block with no matching closing tag after
// it gets an empty inner text, and a block with no closing tag at all gets an empty name. The
// 10001-character name comes back empty, while its characters plus ">" come back as the inner text
// before the nameless closing tag.
TEST(FindTags, BlockAndValueForms) {
    const struct {
        std::string page;
        const char* name;
        std::string inner;
    } blocks[] = {
        {"no tags here", "NULL", ""},
        {"a" + block("FOO", "bar") + "b", "FOO", "bar"},
        {block("OUT", block("IN", "x")) + block("NEXT", "y"), "OUT", block("IN", "x")},
        {"<SERVERTAG@FOO>bar", "", ""},                         // no closing tag anywhere
        {"<SERVERTAG@FOO>bar</SERVERTAG@FOX>", "FOO", ""},        // misspelt closing tag
        {"</SERVERTAG@FOO><SERVERTAG@FOO>bar", "FOO", ""},        // closing tag only before
        {block("BIG", std::string(25000, 'i')), "BIG", std::string(25000, 'i')},
        {block("lower", "Case"), "lower", "Case"},
        {"<SERVERTAG@" + std::string(10001, 'n') + "></SERVERTAG@>", "", std::string(10001, 'n') + ">"},
    };
    for (const auto& c : blocks) {
        const FoundTag tag = find_block_tag(c.page);
        EXPECT_EQ(tag.name, c.name) << c.page.substr(0, 80);
        EXPECT_EQ(tag.inner, c.inner) << c.page.substr(0, 80);
        // Every result reports kind "TAG", even the "NULL" and empty-name results.
        EXPECT_EQ(tag.kind, "TAG");
    }
    EXPECT_EQ(find_value_tag("x" + value("QUERY") + value("OTHER")).name, "QUERY");
    EXPECT_EQ(find_value_tag("x" + value("QUERY")).kind, "VALUE");
    EXPECT_EQ(find_value_tag("none").name, "NULL");
    // As with blocks, an unfinished value tag gives an empty name, not "NULL".
    EXPECT_EQ(find_value_tag("<SERVERVALUE@unfinished").name, "");
}

TEST(ReplaceTags, WholeRemainderIsKept) {
    // The 150000-character tail checks that nothing after the tag is cut off.
    const std::string long_tail(150000, 't');
    FoundTag foo{"FOO", "bar", "TAG"};
    EXPECT_EQ(replace_block_tag("R", "a" + block("FOO", "bar") + long_tail, foo), "aR" + long_tail);
    // When the closing tag cannot be matched, the whole page becomes the error text instead of
    // being partly replaced.
    EXPECT_EQ(replace_block_tag("R", "a<SERVERTAG@FOO>bar</SERVERTAG@FOX>", foo), "ERROR 10001: 0");
    FoundTag query{"QUERY", "", "VALUE"};
    EXPECT_EQ(replace_value_tag("R", "a" + value("QUERY") + long_tail, query), "aR" + long_tail);
    FoundTag unnamed{"", "", "VALUE"};
    // The 14 characters are the 13 of "<SERVERVALUE@", nothing for the empty name and one for a
    // closing ">". With no ">" present, the "x" is removed in its place.
    EXPECT_EQ(replace_value_tag("R", "a<SERVERVALUE@xyz", unnamed), "aRyz"); // 14 characters go
}

TEST(FillTemplate, SharedTagsAndErrors) {
    // form_text is what the QUERY and QUERYVAL tags read, so it must be set before filling.
    form_text = "x=1";
    // A single handler is used, made by shared_program_tags with the arguments (true, true, {2}).
    const std::vector<TagHandler> shared{shared_program_tags(true, true, {2})};
    const struct {
        std::string page, filled;
    } cases[] = {
        {"no tags <b>at all</b>", "no tags <b>at all</b>"},
        {block("CONTENTS", "a") + value("QUERY") + "b", "ax=1b"},
        {block("FOO", "bar"), "UNKNOWN TAG FOUND!!!"},
        {"head " + value("NOPE") + " tail", "head UNKNOWN TAG FOUND!!! tail"},
        {"head <SERVERTAG@FOO>bar</SERVERTAG@FOX> " + value("QUERY"), "ERROR 10001: 0"},
        {"<SERVERTAG@FOO>bar", "ERROR 10001: 0"},
        {"img" + block("MENUSELECT", "2") + ".gif img" + block("MENUSELECT", "3") + ".gif", "img_sel.gif img.gif"},
        {block("CONTENTS", block("CONTENTS", value("QUERY"))), "x=1"},
        // A value tag named like a block tag still goes: the loop always ends.
        {value("CONTENTS") + "z", "z"},
    };
    // The cases show that CONTENTS is replaced by its inner text, and QUERY by the form text. An
    // unknown block or value tag becomes "UNKNOWN TAG FOUND!!!". A broken block anywhere turns the
    // whole page into the error. MENUSELECT gives "_sel" for 2, which is in the set, and nothing
    // for 3. A value tag named CONTENTS is removed.
    for (const auto& c : cases) EXPECT_EQ(fill_template(c.page, shared), c.filled) << c.page;
}

// With (true, true), QUERYVAL gives the field percent-encoded, with '+' re-encoded as %20. With
// (false, false), it gives the field decoded and HTML-escaped. QUERY gives the raw form text
// HTML-escaped, and with (true, false) QUERY is an unknown tag.
TEST(FillTemplate, QueryTagsEncodeOrEscapeWhatTheUserSent) {
    form_text = "frm_name=O%27Neil+%3Cb%3E&x=\"<i>";
    EXPECT_EQ(fill_template(block("QUERYVAL", "frm_name"), {shared_program_tags(true, true, {})}), "O%27Neil%20%3Cb%3E");
    EXPECT_EQ(fill_template(block("QUERYVAL", "frm_name"), {shared_program_tags(false, false, {})}),
              "O&#39;Neil &lt;b&gt;");
    EXPECT_EQ(fill_template(value("QUERY"), {shared_program_tags(true, true, {})}),
              "frm_name=O%27Neil+%3Cb%3E&amp;x=&quot;&lt;i&gt;");
    EXPECT_EQ(fill_template(value("QUERY"), {shared_program_tags(true, false, {})}), "UNKNOWN TAG FOUND!!!");
}

// The recorded order is traced here. The outer KEEP is handled first, then the DROP now at the
// top, which removes the LOST value tag unseen, then the second KEEP. Only then come values: V1
// brings in a new KEEP block, which is handled before the next value, V3, and V2 comes last.
TEST(FillTemplate, BlocksOutermostFirstThenValuesAndReplacementsAreScannedAgain) {
    std::vector<std::string> seen;
    TagHandler recorder = [&](const FoundTag& tag) -> std::optional<std::string> {
        seen.push_back(tag.kind + ":" + tag.name);
        if (tag.name == "KEEP") return tag.inner;
        if (tag.name == "DROP") return "";
        if (tag.name == "V1") return "[v1" + block("KEEP", value("V3")) + "]";
        return "[" + tag.name + "]";
    };
    const std::string page = value("V1") + block("KEEP", "k" + block("DROP", value("LOST")) + value("V2")) + "|" +
                             block("KEEP", "second");
    EXPECT_EQ(fill_template(page, {recorder}), "[v1[V3]]k[V2]|second");
    const std::vector<std::string> order{"TAG:KEEP", "TAG:DROP", "TAG:KEEP", "VALUE:V1", "TAG:KEEP", "VALUE:V3",
                                         "VALUE:V2"};
    EXPECT_EQ(seen, order);
}

// The 30000-character pieces check that neither the page nor a block's inner text is truncated
// while filling.
TEST(FillTemplate, LongPagesAndInnerTextsAreKeptWhole) {
    const std::string big(30000, 'b');
    const std::string page = "start" + block("CONTENTS", big + value("Q") + big) + big + value("Q") + big + "end";
    const std::string filled = fill_template(page, {table({{"Q", "q"}})});
    EXPECT_EQ(filled, "start" + big + "q" + big + big + "q" + big + "end");
}

// The include file's CR LF endings come back as LF with the final break dropped, and its TITLE tag
// is filled after inclusion. The name matches regardless of case. Missing files, paths leaving the
// folder, absolute paths and "." all give "Can't Open File : " plus the name.
TEST(FillTemplate, IncludesFilesOfTheProgramFolder) {
    vv::test::TempDir dir;
    fs::create_directories(dir / "cgi-bin");
    vv::test::write_file(dir / "cgi-bin/style1_frame_head.inc", "<head>\r\n" + value("TITLE") + "\r\n</head>\r\n");
    vv::test::write_file(dir / "cgi-bin/self.inc", "a" + block("INCLUDE", "self.inc") + "b");
    vv::test::write_file(dir / "secret.dat", "secret");
    // Include names are looked up from cgi-bin, so secret.dat lies one level outside it.
    InFolder here(dir / "cgi-bin");
    const std::vector<TagHandler> handlers{table({{"TITLE", "Schedule"}})};

    EXPECT_EQ(fill_template(block("INCLUDE", "Style1_Frame_Head.inc") + "<body>", handlers),
              "<head>\nSchedule\n</head><body>");
    EXPECT_EQ(fill_template("x" + block("INCLUDE", "missing.inc") + "y", handlers), "xCan't Open File : missing.incy");
    for (const char* outside : {"..\\secret.dat", "../secret.dat", "/etc/passwd", "sub\\..\\..\\secret.dat"})
        EXPECT_EQ(fill_template(block("INCLUDE", outside), handlers), std::string("Can't Open File : ") + outside);
    EXPECT_EQ(fill_template(block("INCLUDE", "."), handlers), "Can't Open File : .");

    // A file that includes itself stops at the limit with a short note.
    const std::string filled = fill_template(block("INCLUDE", "self.inc"), handlers);
    // Each nested inclusion of self.inc adds one "a" before and one "b" after. After 256 levels,
    // the remaining tag becomes the note.
    EXPECT_EQ(filled, std::string(256, 'a') + "Too many INCLUDE tags : self.inc" + std::string(256, 'b'));

    std::string page = "p" + block("INCLUDE", "style1_frame_head.inc");
    // Called directly, handle_include_tags inserts the file's text without filling it, so the
    // TITLE tag is still there. It returns false for a non-include tag.
    ASSERT_TRUE(handle_include_tags(FoundTag{"INCLUDE", "style1_frame_head.inc", "TAG"}, page));
    EXPECT_EQ(page, "p<head>\n" + value("TITLE") + "\n</head>");
    EXPECT_FALSE(handle_include_tags(FoundTag{"QUERY", "", "VALUE"}, page));
}

TEST(FillTemplate, SameResultAsTheTagByTagLoopOnRandomPages) {
    // Fragments chosen so that tags nest, overlap, lack their closing tags and
    // form across replacement seams.
    const std::vector<std::string> fragments{
        "text ", "<p>", "\n", "<SERVERTAG@A>", "</SERVERTAG@A>", "<SERVERTAG@B>", "</SERVERTAG@B>",
        "<SERVERTAG@CONTENTS>", "</SERVERTAG@CONTENTS>", "<SERVERVALUE@A>", "<SERVERVALUE@B>",
        "<SERVERVALUE@C>", "<SERVERVALUE@E>", "<SERVERVALUE@X>", "<SERVERVALUE@F>", "<SERVERVALUE@G>",
        "<SERVERTAG@F>", "</SERVERTAG@F>", "<SERVER", "VALUE@A>", "TAG@B>",
        "</SERVERTAG@", ">", "@", std::string(40, '.'),
    };
    const std::vector<TagHandler> handlers{table({
        {"A", "[a]"},
        {"B", "<SERVERVALUE@A>b"},
        {"C", "c<SERVERTAG@CONTENTS>c<SERVERVALUE@A></SERVERTAG@CONTENTS>"},
        {"E", "<SERVER"},
        {"F", "VALUE@A>f"},
        {"G", "TAG@CONTENTS>g</SERVERTAG@CONTENTS>"},
        {"", "(empty)"},
    })};
    // The fixed seed makes every run check the same 3000 pages.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1), length(0, 40);
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        for (std::size_t n = length(random); n > 0; --n) page += fragments[pick(random)];
        // The first mismatch stops the test and prints the page that caused it.
        ASSERT_EQ(fill_template(page, handlers), reference_fill(page, handlers)) << page;
    }
}

// The third argument picks option values: "startat1" numbers them from 1, "" from 0, and "value"
// uses the escaped text. The fourth argument marks the option to select, and the fifth is written
// after "<select ". An empty list gives an empty select.
TEST(HtmlBuilders, SelectAndLink) {
    EXPECT_EQ(html_select({"Red", "Blue"}, "c", "startat1", "2", ""),
              "<select  name=\"c\">   <option value=\"1\">Red</option>\n"
              "   <option value=\"2\" SELECTED>Blue</option>\n</select>");
    EXPECT_EQ(html_select({"Red", "Blue"}, "c", "", "0", "class=x"),
              "<select class=x name=\"c\">   <option value=\"0\" SELECTED>Red</option>\n"
              "   <option value=\"1\">Blue</option>\n</select>");
    EXPECT_EQ(html_select({"R&D", "Sales"}, "dept", "value", "R&D", ""),
              "<select  name=\"dept\">   <option value=\"R&amp;D\" SELECTED>R&amp;D</option>\n"
              "   <option value=\"Sales\">Sales</option>\n</select>");
    EXPECT_EQ(html_select({}, "c", "value", "", ""), "<select  name=\"c\"></select>");
    EXPECT_EQ(html_select({"a"}, "c", "value", "", ""), "<select  name=\"c\">   <option value=\"a\">a</option>\n</select>");
    // html_link writes the address and the inner HTML unescaped.
    EXPECT_EQ(html_link("vorbel.exe?page=details", "<img src=x>"),
              "<a border=0 href=\"vorbel.exe?page=details\"><img src=x></a>");
}
