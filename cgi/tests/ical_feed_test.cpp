// The feed module: cp1252 to UTF-8, libical's folding and escaping of
// hostile texts read back by libical's parser, dates, and stable UIDs.
#include <gtest/gtest.h>

#include "cgi/ical_feed.h"
#include "cgi/tests/ical_parse.h"

using namespace vv;
using namespace vv::cgi;

namespace {

// Builds a DateTime from year, month, day, hour and minute, passing zero for the two trailing
// fields.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return DateTime::from_fields({y, mo, d, h, mi, 0, 0});
}

// The stored text equals the summary, so two events built from the same arguments match in every
// field set here.
FeedEvent event(const std::string &summary, DateTime start, DateTime end, bool all_day = false) {
    FeedEvent e;
    e.summary = summary;
    e.start = start;
    e.end = end;
    e.all_day = all_day;
    e.stored = summary;
    return e;
}

// Whether `text` is whole UTF-8 sequences.
bool whole_utf8(const std::string &text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. For example, 0xC3 matches 110xxxxx,
        // so n is 2, and the next byte 0xA9 & 0xC0 is 0x80, so the pair passes.
        const std::size_t n = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 0;
        // A stray continuation byte, or a sequence cut short by the end of the text, fails here.
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

TEST(IcalFeed, Cp1252BecomesUtf8ByItsOwnTable) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\x80", "\xE2\x82\xAC"},                      // euro sign
        {"\x92", "\xE2\x80\x99"},                      // right single quote
        {"\x9F", "\xC5\xB8"},                          // Y with diaeresis
        {"\x81\x8D\x8F\x90\x9D", std::string(5, '?')}, // unassigned (checked below)
        {"\xA1", "\xC2\xA1"},                          // inverted exclamation mark, as Latin-1
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto &c : cases) {
        // Those rows are checked against U+FFFD, three bytes per input byte; the question marks in
        // the table only mark them.
        if (c.out == std::string(5, '?')) {
            std::string replacement;
            for (int i = 0; i < 5; ++i)
                replacement += "\xEF\xBF\xBD";
            EXPECT_EQ(utf8_from_cp1252(c.in), replacement);
        } else {
            EXPECT_EQ(utf8_from_cp1252(c.in), c.out) << c.in;
        }
    }
}

TEST(IcalFeed, HostileTextsComeBackAsWrittenFoldedAndEscaped) {
    const std::string long_text(5000, 'x');
    std::string long_accented;
    // 0xE9 becomes two UTF-8 bytes and 0x80 becomes three, so 5000 input bytes grow to 12500.
    // Folding at 75 octets must then avoid splitting either kind.
    for (int i = 0; i < 2500; ++i)
        long_accented += "\xE9\x80"; // two-byte and three-byte characters
    Feed feed;
    // The name mixes commas, semicolons, quotes and a backslash, and must come back from the
    // parser unchanged.
    feed.name = "Room, 1; \"A\\B\"";
    feed.uid_scope = "test";
    FeedEvent e =
        event("Lunch, with; Bob\\Alice\r\nsecond line \xA1", at(2026, 3, 5, 14, 30), at(2026, 3, 5, 16));
    e.description = "Line one, semi; colon\r\nLine two \\ back\rLine three\nend\x01\t.";
    e.location = "Room \"7\", floor; 2";
    feed.events.push_back(e);
    FeedEvent long_one = event(long_text, at(2026, 3, 6), at(2026, 3, 6, 1));
    long_one.description = long_accented;
    feed.events.push_back(long_one);

    const std::string text = calendar_text(feed);
    // Every line ends in CR LF, holds at most 75 octets and whole characters.
    std::size_t at_line = 0;
    // Splits the raw text on CR LF, folded continuation lines included. A text not ending in CR LF
    // fails the ASSERT.
    while (at_line < text.size()) {
        const auto end = text.find("\r\n", at_line);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at_line, end - at_line);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(whole_utf8(line)) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        at_line = end + 2;
    }

    const auto parsed = vv::test::parse_calendar(text);
    ASSERT_TRUE(parsed.parsed);
    ASSERT_EQ(parsed.events.size(), 2u);
    EXPECT_EQ(parsed.name, "Room, 1; \"A\\B\"");
    // In the summary the CR LF comes back as one space, and the cp1252 byte 0xA1 arrives in its
    // UTF-8 form.
    EXPECT_EQ(parsed.events[0].summary, "Lunch, with; Bob\\Alice second line \xC2\xA1");
    // All three line-break forms come back as one newline, while the control byte \x01 and the tab
    // each come back as a space, hence two spaces after "end".
    EXPECT_EQ(parsed.events[0].description, "Line one, semi; colon\nLine two \\ back\nLine three\nend  .");
    EXPECT_EQ(parsed.events[0].location, "Room \"7\", floor; 2");
    EXPECT_EQ(parsed.events[0].start, "20260305T143000");
    EXPECT_EQ(parsed.events[0].end, "20260305T160000");
    EXPECT_EQ(parsed.events[1].summary, long_text);
    EXPECT_EQ(parsed.events[1].description, utf8_from_cp1252(long_accented));
}

TEST(IcalFeed, DaysAreDatesWithTheEndExclusiveAndAnEndBeforeTheStartIsTheStart) {
    Feed feed;
    // For all-day events the end is the day after the end's date, whatever its time. Dec 31 at
    // 2:00 ends 20270101, crossing the year, and Jan 31 at 23:00 ends 20260201. The timed event
    // ending at 9:00 before its 10:00 start gets its start as its end.
    feed.events = {event("Holiday", at(2026, 12, 31), at(2026, 12, 31, 2), true),
                   event("Two days", at(2026, 1, 30), at(2026, 1, 31, 23), true),
                   event("Backwards", at(2026, 5, 5, 10), at(2026, 5, 5, 9))};
    const auto parsed = vv::test::parse_calendar(calendar_text(feed));
    ASSERT_EQ(parsed.events.size(), 3u);
    EXPECT_EQ(parsed.events[0].start, "20261231");
    EXPECT_EQ(parsed.events[0].end, "20270101");
    EXPECT_EQ(parsed.events[1].start, "20260130");
    EXPECT_EQ(parsed.events[1].end, "20260201");
    EXPECT_EQ(parsed.events[2].start, "20260505T100000");
    EXPECT_EQ(parsed.events[2].end, "20260505T100000");
    // Floating local times: no zone, no UTC mark.
    const std::string text = calendar_text(feed);
    // The raw text is searched because the parser helper prints only the time fields, so it would
    // hide a zone or UTC mark.
    EXPECT_NE(text.find("DTSTART:20260505T100000\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20261231\r\n"), std::string::npos);
}

TEST(IcalFeed, UidsAreStableAndDistinct) {
    Feed feed;
    feed.uid_scope = "schedule";
    const FeedEvent a = event("A", at(2026, 3, 5, 9), at(2026, 3, 5, 10));
    FeedEvent moved = a;
    moved.end = at(2026, 3, 5, 11);
    // The list holds a, a copy differing only in its end, and a again. Two renderings of the same
    // feed must give the same UIDs in the same order.
    feed.events = {a, moved, a};
    const auto first = vv::test::parse_calendar(calendar_text(feed));
    const auto second = vv::test::parse_calendar(calendar_text(feed));
    ASSERT_EQ(first.events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(first.events[i].uid, second.events[i].uid);
    EXPECT_EQ(first.events[0].uid, feed_uid(a, "schedule"));
    EXPECT_NE(first.events[0].uid, first.events[1].uid);
    // The same item twice: the second gets a suffix, so both are kept.
    EXPECT_EQ(first.events[2].uid, feed_uid(a, "schedule").insert(16, "-2"));
    // The scope string affects the UID, so the same event in another feed gets a different one.
    EXPECT_NE(feed_uid(a, "schedule"), feed_uid(a, "resource|Room 1"));
    EXPECT_NE(first.events[0].uid.find("@vuriruri-veltrane"), std::string::npos);
}

TEST(IcalFeed, NotesAreLinesOfTheCalendarAndTheWindowSpansSixteenMonths) {
    Feed feed;
    // The parser helper reads notes from X-VV-NOTE properties, so this checks they are written as
    // calendar properties, in order.
    feed.notes = {"The events of March 2026 could not be read and are left out."};
    const auto parsed = vv::test::parse_calendar(calendar_text(feed));
    ASSERT_TRUE(parsed.parsed);
    EXPECT_EQ(parsed.notes, feed.notes);

    // For 14 February 2026 the window runs from November 2025 to February 2027: three months
    // before, the month itself and twelve after, 16 in all.
    const auto months = feed_months(at(2026, 2, 14));
    ASSERT_EQ(months.size(), 16u);
    EXPECT_EQ(months.front().year, 2025);
    EXPECT_EQ(months.front().month, 11);
    EXPECT_EQ(months.back().year, 2027);
    EXPECT_EQ(months.back().month, 2);
}
