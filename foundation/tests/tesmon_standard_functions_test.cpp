/*
 * Tests the shared helpers: booleans, integers and colours as setting text and back, dates in
 * words, fields tagged with a marker byte, URL encodings and link checks, file copying, halving a
 * picture, and the local host's name and address.
 */
#include "foundation/tesmon_standard_functions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/io_error.h"
#include "platform/sockets.h"
#include "testsupport/testsupport.h"

using namespace vv;

TEST(SettingsValues, BooleansAndIntegers) {
    EXPECT_EQ(bool_to_setting(true), "TRUE");
    EXPECT_EQ(bool_to_setting(false), "FALSE");
    // Only the letters TRUE, in any letter case, read as true. Nothing is trimmed, so padded forms
    // and other yes-words read false.
    for (const char* yes : {"TRUE", "True", "true", "tRUE"}) EXPECT_TRUE(setting_to_bool(yes)) << yes;
    for (const char* no : {"", "FALSE", "yes", "1", " true", "true "}) EXPECT_FALSE(setting_to_bool(no)) << no;

    // int_from_text gives 0 for anything it cannot read whole. Commas are dropped, so "1,2,3,4" is
    // 1234. Leading spaces pass but trailing ones do not. $ and 0x mark hex, and $FFFFFFFF keeps
    // its 32 bits as -1, while decimal text past 2147483647 gives 0.
    const struct {
        const char* text;
        std::int32_t value;
    } ints[] = {
        {"1,024", 1024}, {"abc", 0},      {"", 0},          {"-17", -17},    {"+5", 5},
        {"$FF", 255},    {"0x10", 16},    {"$FFFFFFFF", -1}, {"12a", 0},      {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"  42", 42}, {"42 ", 0}, {"-", 0}, {"$", 0},
        {"1,2,3,4", 1234}, {"99999999999999999999", 0},
    };
    for (const auto& c : ints) EXPECT_EQ(int_from_text(c.text), c.value) << c.text;

    // Commas go every three digits counting from the right, and a minus sign stays in front.
    EXPECT_EQ(with_thousands(1234567), "1,234,567");
    EXPECT_EQ(with_thousands(999), "999");
    EXPECT_EQ(with_thousands(1000), "1,000");
    EXPECT_EQ(with_thousands(0), "0");
    EXPECT_EQ(with_thousands(-1234), "-1,234");
}

TEST(Colours, NameFormAndHtml) {
    // Colour names compare without letter case, and red sits in the low byte, so clRed is
    // 0x0000FF. Text as $ plus hex digits, or as plain decimal, is read as a number. Unknown names
    // and the HTML # form give 0.
    const struct {
        const char* text;
        Colour colour;
    } reads[] = {
        {"clNavy", 0x800000}, {"clnavy", 0x800000}, {"clRed", 0x0000FF}, {"clWhite", 0xFFFFFF},
        {"$0080FF00", 0x0080FF00}, {"255", 255}, {"", 0}, {"clNoSuchColour", 0}, {"#FF0000", 0},
    };
    for (const auto& c : reads) EXPECT_EQ(colour_from_text(c.text), c.colour) << c.text;

    // A colour that has a name is written as that name, and any other as $ with eight hex digits.
    // The loop checks that each written form reads back to the same number.
    EXPECT_EQ(colour_to_text(0x800000), "clNavy");
    EXPECT_EQ(colour_to_text(0), "clBlack");
    EXPECT_EQ(colour_to_text(0x0080FF00), "$0080FF00");
    for (Colour c : {0x000080u, 0x123456u, 0xC0C0C0u, 0x80000005u})
        EXPECT_EQ(colour_from_text(colour_to_text(c)), c) << c;

    // The HTML form reverses the byte order. In 0x0080FF red is FF, green 80 and blue 00, so it
    // prints as #FF8000.
    EXPECT_EQ(colour_to_html(0), "#000000");
    EXPECT_EQ(colour_to_html(255), "#FF0000");
    EXPECT_EQ(colour_to_html(0x0080FF), "#FF8000");
    EXPECT_EQ(colour_to_html(colour_from_text("clNavy")), "#000080");
}

TEST(DatesInWords, TwelveHourClockAndDateAlone) {
    // event_date_time_text drops the clock only at exact midnight, to the second. At 00:00:30 the
    // text keeps "at 12:00 am" even though the shown minutes are the same. Midnight reads as 12 am
    // and noon as 12 pm, and years get four digits with leading zeros.
    const struct {
        DateTimeFields at;
        const char* date_time;
        const char* event;
    } cases[] = {
        {{2003, 3, 7, 15, 5, 0, 0}, "March 7, 2003 at 3:05 pm", "March 7, 2003 at 3:05 pm"},
        {{2003, 3, 7, 0, 0, 0, 0}, "March 7, 2003 at 12:00 am", "March 7, 2003"},
        {{2003, 3, 7, 0, 0, 30, 0}, "March 7, 2003 at 12:00 am", "March 7, 2003 at 12:00 am"},
        {{2003, 3, 7, 0, 5, 0, 0}, "March 7, 2003 at 12:05 am", "March 7, 2003 at 12:05 am"},
        {{2003, 3, 7, 12, 0, 0, 0}, "March 7, 2003 at 12:00 pm", "March 7, 2003 at 12:00 pm"},
        {{2003, 3, 7, 12, 30, 0, 0}, "March 7, 2003 at 12:30 pm", "March 7, 2003 at 12:30 pm"},
        {{2003, 12, 31, 23, 59, 0, 0}, "December 31, 2003 at 11:59 pm", "December 31, 2003 at 11:59 pm"},
        {{999, 1, 5, 11, 0, 0, 0}, "January 5, 0999 at 11:00 am", "January 5, 0999 at 11:00 am"},
    };
    for (const auto& c : cases) {
        const DateTime d = DateTime::from_fields(c.at);
        EXPECT_EQ(date_time_text(d), c.date_time);
        EXPECT_EQ(event_date_time_text(d), c.event);
    }
    EXPECT_EQ(date_text(DateTime::from_date(2003, 3, 7)), "March 7, 2003");
    EXPECT_EQ(month_name(DateTime::from_date(2003, 3, 7)), "March");
    EXPECT_EQ(month_name_of(1), "January");
    EXPECT_EQ(month_name_of(12), "December");
    // A month number outside 1 to 12 gives an empty name.
    EXPECT_EQ(month_name_of(13), "");
}

TEST(DatesInWords, DaysInMonthAndComparisonToTheSecond) {
    const struct {
        int y, m, days;
    } months[] = {{2003, 1, 31}, {2003, 2, 28}, {2004, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
                  {2003, 4, 30}, {2003, 6, 30}, {2003, 9, 30}, {2003, 11, 30}, {2003, 12, 31}};
    for (const auto& c : months) {
        EXPECT_EQ(days_in_month_of(c.y, c.m), c.days) << c.y << "-" << c.m;
        EXPECT_EQ(days_in_month(DateTime::from_date(c.y, c.m, 15)), c.days);
    }
    // at_or_before compares whole seconds only. Times 100 ms and 900 ms into the same second count
    // as equal in both directions.
    const DateTime a = DateTime::from_fields({2003, 3, 7, 10, 0, 0, 100});
    const DateTime same_second = DateTime::from_fields({2003, 3, 7, 10, 0, 0, 900});
    const DateTime next_second = DateTime::from_fields({2003, 3, 7, 10, 0, 1, 0});
    EXPECT_TRUE(at_or_before(a, same_second));
    EXPECT_TRUE(at_or_before(same_second, a)); // milliseconds do not count
    EXPECT_TRUE(at_or_before(a, a));
    EXPECT_TRUE(at_or_before(a, next_second));
    EXPECT_FALSE(at_or_before(next_second, a));
    EXPECT_FALSE(at_or_before(DateTime::from_date(2004, 1, 1), DateTime::from_date(2003, 12, 31)));
}

TEST(TaggedText, FirstMarkerToNextMarker) {
    // A field is marker, name, marker, value, so fields join into one string. A value runs to the
    // next marker or to the end of the text. Names match with letter case counted.
    const std::string text = tagged_field("type", "meeting") + tagged_field("with", "Sales");
    EXPECT_EQ(text, "\xA1type\xA1meeting\xA1with\xA1Sales");
    EXPECT_EQ(tagged_value("type", text), "meeting");
    EXPECT_EQ(tagged_value("with", text), "Sales"); // last field runs to the end
    EXPECT_EQ(tagged_value("With", text), "");       // letter case counts
    EXPECT_EQ(tagged_value("where", text), "");
    EXPECT_EQ(tagged_value("type", ""), "");
    EXPECT_EQ(tagged_value("a", tagged_field("a", "")), "");
}

TEST(WebTexts, EncodingAndSmallRewrites) {
    // Every byte except ASCII letters and digits is escaped in upper-case hex, including - _ . ~
    // and bytes above 127.
    EXPECT_EQ(url_encode_field("a b&c"), "a%20b%26c");
    EXPECT_EQ(url_encode_field("AZaz09-_.~\xE9"), "AZaz09%2D%5F%2E%7E%E9");
    EXPECT_EQ(url_encode_field(""), "");
    EXPECT_EQ(ensure_http("www.example.com"), "http://www.example.com");
    EXPECT_EQ(ensure_http("https://a"), "https://a");
    EXPECT_EQ(ensure_http("ftp://a"), "ftp://a");
    for (const char* link : {"http://a", "HTTPS://a", "ftp://a", "mailto:a@b"}) EXPECT_TRUE(allowed_site_link(link)) << link;
    for (const char* shown : {"javascript:alert(1)", "file:///etc/passwd", "www.a.com", " http://a", ""})
        EXPECT_FALSE(allowed_site_link(shown)) << shown;
    // Spaces become # and a ! is always appended, even to empty text.
    EXPECT_EQ(spaces_to_hashes("a b"), "a#b!");
    EXPECT_EQ(spaces_to_hashes(""), "!");
}

TEST(WebTexts, PlusFormKeepsItsMarksAndWritesLowerCaseHex) {
    // Spaces become +. Letters, digits and !$'()*-.@_ are kept, and every other byte, including +
    // and ~, is escaped in lower-case hex.
    const std::pair<std::string, std::string> cases[] = {
        {"a b&c", "a+b%26c"},
        {"Keep !$'()*-.@_ AZaz09", "Keep+!$'()*-.@_+AZaz09"},
        {"line\r\nnext", "line%0d%0anext"},
        {"100% \"\xE9\xA1+~", "100%25+%22%e9%a1%2b%7e"},
        {"", ""},
    };
    for (const auto &[plain, encoded] : cases) EXPECT_EQ(url_encode_plus(plain), encoded) << plain;
}

TEST(Files, CopyFileReplacesTheTarget) {
    test::TempDir dir;
    // The source holds a NUL byte and the target starts out longer, so the copy must be byte-exact
    // and must drop the old tail. A missing source raises EInOutError and creates no target, and
    // so does a target in a folder that does not exist.
    test::write_file(dir / "source", std::string("bin\0ary", 7));
    test::write_file(dir / "target", "old and longer");
    copy_file(dir / "source", dir / "target");
    EXPECT_EQ(test::read_file(dir / "target"), std::string("bin\0ary", 7));
    EXPECT_THROW(copy_file(dir / "missing", dir / "t2"), EInOutError);
    EXPECT_FALSE(test::exists(dir / "t2"));
    EXPECT_THROW(copy_file(dir / "source", dir / "nofolder/t"), EInOutError);
}

TEST(Pictures, HalvingAveragesEachChannelOfTwoByTwoBlocks) {
    Picture in;
    in.width = 32;
    in.height = 34; // taller than needed: only the top 32 x 32 count
    in.pixels.resize(32 * 34);
    // Red rises by 8 per column and green by 7 per row. Blue alternates 0 and 255 like a
    // checkerboard, so each 2 by 2 block holds two blue values of 255.
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 32; ++x)
            in.pixels[y * 32 + x] = (static_cast<std::uint32_t>(x * 8) << 16) | (static_cast<std::uint32_t>(y * 7) << 8) |
                                    static_cast<std::uint32_t>((x + y) % 2 ? 255 : 0);
    const Picture out = halve_picture(in);
    ASSERT_EQ(out.width, 16);
    ASSERT_EQ(out.height, 16);
    ASSERT_EQ(out.pixels.size(), 256u);
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            // Worked example: block i covers columns 2i and 2i+1, with red 16i and 16i+8 in both
            // rows, so (64i+16)/4 = 16i+4. The green rows 14j and 14j+7 give (56j+14)/4 = 14j+3 by
            // integer division, and blue is 510/4 = 127.
            const std::uint32_t red = (16 * i + 16 * i + 8 + 16 * i + 16 * i + 8) / 4;
            const std::uint32_t green = (56 * j + 14) / 4;
            const std::uint32_t blue = (255 * 2) / 4; // two of the four pixels are 255
            EXPECT_EQ(out.at(i, j), (red << 16) | (green << 8) | blue) << i << "," << j;
        }
    }
    // A picture 31 pixels wide is refused. So is one whose pixel count, here zero, does not match
    // width times height.
    Picture small;
    small.width = 31;
    small.height = 40;
    small.pixels.resize(31 * 40);
    EXPECT_THROW(halve_picture(small), std::invalid_argument);
    Picture inconsistent;
    inconsistent.width = inconsistent.height = 32;
    EXPECT_THROW(halve_picture(inconsistent), std::invalid_argument);
}

TEST(LocalHost, NameAndAddress) {
    const HostAddress host = local_host_address();
    // A machine that cannot resolve its own name skips the test rather than failing it. The
    // address must have four dotted parts. If an interface that is up has an address, the reported
    // address must not start with 127. The separate name and address calls must agree with the
    // combined one.
    if (!host.ok) GTEST_SKIP() << "this machine cannot resolve its own name: " << host.error;
    EXPECT_FALSE(host.name.empty());
    int parts = 0;
    for (char c : host.address) parts += c == '.';
    EXPECT_EQ(parts, 3) << host.address;
    EXPECT_EQ(local_address(), host.address);
    // An address other computers can reach, when an interface that is up has one.
    std::uint32_t reachable = 0;
    if (vv::platform::first_interface_address(reachable)) {
        EXPECT_NE(host.address.rfind("127.", 0), 0u) << host.address;
    }
    EXPECT_EQ(local_host_name(), host.name);
}
