// The schedule's month files and event texts.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "schedule/schedule_data.h"
#include "schedule/tests/event_items.h"
#include "testsupport/testsupport.h"

namespace {

using namespace vv;
using namespace vv::schedule;

// Builds tagged texts for the cases without tag_safe, so values reach event_title exactly as
// written.
std::string text(const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string t;
    for (const auto &[k, v] : fields)
        t += tagged_field(k, v);
    return t;
}

// One case per title rule, including the case-sensitive type match and the empty text.
TEST(ScheduleData, EventTitles) {
    struct Case {
        std::string text;
        std::string title;
    } cases[] = {
        {text({{"type", "meeting"}, {"meetingtype", "Face To Face"}}), "Face To Face"},
        {text({{"type", "meeting"}, {"meetingtype", ""}}), "Meeting"},
        {text({{"type", "Meeting"}, {"meetingtype", "x"}}), "Meeting"},
        {text({{"type", "payday"}}), "Pay Day"},
        {text({{"type", "prelease"}, {"product", "Widget"}}), "Widget Release"},
        {text({{"type", "prelease"}}), "Product Release"},
        {text({{"type", "holiday"}, {"holidayname", "Spring"}}), "Holiday"},
        {text({{"type", "party"}, {"partytype", "Boat Cruise"}}), "Boat Cruise"},
        {text({{"type", "party"}}), "Party"},
        {text({{"type", "other"}, {"title", "Move"}}), "Move"},
        {text({{"type", "other"}}), "Other"},
        {text({{"type", "birthday"}}), "birthday"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(event_title(c.text), c.title) << c.title;
}

// The second check shows a value that imitates a key cannot split the text: tagged_value still
// returns the whole title.
TEST(ScheduleData, EventTextKeepsTheTagMarkOutOfValues) {
    EXPECT_EQ(event_text("other", {{"title", "A\xA1"
                                             "B"},
                                   {"notes", "x\r\ny"}}),
              "\xA1type\xA1other\xA1title\xA1"
              "A!B\xA1notes\xA1x\r\ny");
    EXPECT_EQ(tagged_value("title", event_text("other", {{"title", "\xA1notes\xA1"}, {"notes", "n"}})),
              "!notes!");
}

// Both ends of each list and one step outside either end.
TEST(ScheduleData, TypeListsAndPositions) {
    EXPECT_EQ(meeting_types().size(), 7u);
    EXPECT_EQ(party_types().size(), 10u);
    EXPECT_EQ(type_name_at(meeting_types(), 0), "General Meeting");
    EXPECT_EQ(type_name_at(meeting_types(), 6), "Other");
    EXPECT_EQ(type_name_at(party_types(), 9), "Other");
    EXPECT_EQ(type_name_at(party_types(), 10), "");
    EXPECT_EQ(type_name_at(party_types(), -1), "");
}

// Month and settings paths are relative, so each test runs inside its own temporary directory and
// returns to the old one afterwards.
class MonthFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // old_ keeps the starting directory so TearDown can chdir back.
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        reset_settings_store();
    }
    void TearDown() override {
        reset_settings_store();
        ASSERT_EQ(chdir(old_), 0);
    }
    vv::test::TempDir dir_;
    char old_[4096];
};

TEST_F(MonthFiles, NamesLoadSaveAndAppend) {
    // Console paths start at the working directory; Cgi paths climb four folders first.
    EXPECT_EQ(month_file_path(Base::Console, 2003, 3), "Data\\Schedule\\MonthlyData\\Sch_y2003_m3");
    EXPECT_EQ(month_file_path(Base::Cgi, 987, 12),
              "..\\..\\..\\..\\Data\\Schedule\\MonthlyData\\Sch_y0987_m12");
    // Month 13 and year 10000 fall outside the range month_file_path accepts.
    EXPECT_THROW(month_file_path(Base::Console, 2003, 13), std::out_of_range);
    EXPECT_THROW(month_file_path(Base::Console, 10000, 1), std::out_of_range);

    // No file yet: an empty list, not an error.
    EXPECT_TRUE(load_month(Base::Console, 2003, 3).empty());
    const DateTime start = DateTime::from_fields({2003, 1, 31, 23, 0, 0, 0});
    const DateTime end = DateTime::from_fields({2003, 2, 1, 1, 0, 0, 0});
    // The start lies in January, so both events go to the January file even though they end in
    // February.
    EXPECT_TRUE(append_event(Base::Console, "a", kTimedEvent, start, end));
    EXPECT_TRUE(append_event(Base::Console, "b", kAllDayEvent, start, end));
    // A negative start is refused before anything is written, leaving two items.
    EXPECT_FALSE(append_event(Base::Console, "c", kTimedEvent, DateTime{-1.0}, end));
    const auto items = load_month(Base::Console, 2003, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "a");
    EXPECT_EQ(items[1].kind, kAllDayEvent);
    EXPECT_EQ(items[1].start, start);
    // February gets no file although both events end there.
    EXPECT_TRUE(load_month(Base::Console, 2003, 2).empty());
    // The file holds exactly the encoded list, with nothing added around it.
    EXPECT_EQ(vv::test::read_file(dir_ / "Data/Schedule/MonthlyData/Sch_y2003_m1"), encode_time_items(items));

    std::vector<TimeItem> changed = items;
    changed[0].colour = 123; // values the system does not use are kept as read
    save_month(Base::Console, 2003, 1, changed);
    EXPECT_EQ(load_month(Base::Console, 2003, 1), changed);
}

// Switches for holiday and the other types are absent from the file and read as off.
TEST_F(MonthFiles, TypeSwitches) {
    vv::test::write_file(
        dir_ / "Data/ProgData/Configuration/INI/schedule_config.dat",
        vv::test::settings_bytes({{"Meeting", "TRUE"}, {"Party", "FALSE"}, {"PayDay", "TRUE"}}));
    struct Case {
        const char *type;
        bool shown;
    } cases[] = {{"meeting", true},  {"Meeting", true},   {"party", false}, {"payday", true},
                 {"holiday", false}, {"birthday", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(event_type_shown(Base::Console, c.type), c.shown) << c.type;
}

} // namespace

namespace {

using vv::test::item;

// Whole-minute times keep the test cases short.
DateTime at(int y, int m, int d, int h = 0, int mi = 0) {
    return DateTime::from_fields({y, m, d, h, mi, 0, 0});
}

} // namespace

TEST_F(MonthFiles, ConsoleChangesApplyToTheFileOnDisk) {
    const TimeItem a = item("a", at(2003, 3, 7, 9), at(2003, 3, 7, 10));
    const TimeItem b = item("b", at(2003, 3, 8, 9), at(2003, 3, 8, 10));
    save_month(Base::Console, 2003, 3, {a, b});

    // Another writer put an event in front of both meanwhile: the shown item is
    // found by its period and text, not by its old position.
    const TimeItem site = item("site", at(2003, 3, 1, 8), at(2003, 3, 1, 9));
    save_month(Base::Console, 2003, 3, {site, a, b});
    TimeItem b2 = b;
    b2.text = "b edited";
    // Position 1 now holds a, so the hint fails and the search finds b at index 2.
    EXPECT_EQ(replace_event(Base::Console, 1, b, b2), EventChange::done);
    auto items = load_month(Base::Console, 2003, 3);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "site");
    EXPECT_EQ(items[2].text, "b edited");

    // An event removed meanwhile is not written back.
    EXPECT_EQ(replace_event(Base::Console, 1, b, b2), EventChange::gone);
    // Index 2 holds "b edited", which differs from b, so delete also reports gone and the file
    // keeps three items.
    EXPECT_EQ(delete_event(Base::Console, 2, b), EventChange::gone);
    EXPECT_EQ(load_month(Base::Console, 2003, 3).size(), 3u);

    // An impossible period is refused, the file unchanged.
    TimeItem backwards = a;
    backwards.end = at(2003, 3, 6);
    // An end before the start is refused before any file is read.
    EXPECT_EQ(replace_event(Base::Console, 1, a, backwards), EventChange::refused);
    TimeItem before_origin = a;
    before_origin.start = DateTime{-2.0};
    EXPECT_EQ(replace_event(Base::Console, 1, a, before_origin), EventChange::refused);
    // a is still at index 1 after both refused changes.
    EXPECT_EQ(load_month(Base::Console, 2003, 3)[1], a);

    // A move into April leaves the March file for the April file, fields kept.
    TimeItem moved = a;
    moved.start = at(2003, 4, 1, 9);
    moved.end = at(2003, 4, 1, 10);
    moved.colour = 123;
    // The old start's month is March and the new one's is April, so a is erased from March and
    // appended to April with its colour.
    EXPECT_EQ(replace_event(Base::Console, 1, a, moved), EventChange::done);
    items = load_month(Base::Console, 2003, 3);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "b edited");
    ASSERT_EQ(load_month(Base::Console, 2003, 4).size(), 1u);
    EXPECT_EQ(load_month(Base::Console, 2003, 4)[0], moved);

    // Deleting takes the shown event, even when an equal-looking one differs in text.
    EXPECT_EQ(delete_event(Base::Console, 0, items[1]), EventChange::done);
    items = load_month(Base::Console, 2003, 3);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "site");
}

TEST(ScheduleData, ValidEventRanges) {
    // A zero-length period passes, since the end may equal the start.
    EXPECT_TRUE(valid_event_range(at(2003, 3, 7, 9), at(2003, 3, 7, 9)));
    EXPECT_TRUE(valid_event_range(at(1899, 12, 30), at(9999, 12, 31, 23)));
    EXPECT_FALSE(valid_event_range(at(2003, 3, 7, 9), at(2003, 3, 7, 8)));
    EXPECT_FALSE(valid_event_range(DateTime{-0.5}, at(2003, 3, 7)));
    // 3e6 days is past the year-10000 bound, so the end is refused.
    EXPECT_FALSE(valid_event_range(at(2003, 3, 7), DateTime{3e6}));
}

TEST(ScheduleData, EventDaysOfAMonth) {
    const std::vector<TimeItem> items = {
        item("one day", at(2003, 3, 7, 9), at(2003, 3, 7, 10)),
        item("over a weekend", at(2003, 3, 14, 18), at(2003, 3, 17, 0)), // the end at midnight: not the 17th
        item("from February", at(2003, 2, 27), at(2003, 3, 2, 12)),
        item("into April", at(2003, 3, 31, 22), at(2003, 4, 2)),
        item("no length", at(2003, 3, 20, 0), at(2003, 3, 20, 0)),
        item("ends when March starts", at(2003, 2, 28, 8), at(2003, 3, 1)),
        item("not a number", DateTime{std::nan("")}, at(2003, 3, 25)),
    };
    // Day 17 is absent because the weekend item ends at midnight. The "ends when March starts"
    // item is skipped, and day 25 is absent because its item's start is NaN.
    EXPECT_EQ(event_days(items, 2003, 3), (std::vector<int>{1, 2, 7, 14, 15, 16, 20, 31}));
    // Only the late-March item reaches April, and it ends at midnight on the 2nd, so only day 1 is
    // marked.
    EXPECT_EQ(event_days(items, 2003, 4), (std::vector<int>{1}));
    // The February item is clipped at the end of the month, which gives 27 and 28. The item ending
    // at March's midnight start marks 28 as well.
    EXPECT_EQ(event_days(items, 2003, 2), (std::vector<int>{27, 28}));
    EXPECT_TRUE(event_days({}, 2003, 3).empty());
}

TEST(ScheduleData, StandardHolidayRecords) {
    // Records of four lines; CR LF or LF; a non-numeric month or day skips its record.
    const auto h = parse_standard_holidays("1\r\n1\r\nNew Year's Day\r\nThe first day of the year\r\n"
                                           "x\r\n4\r\nBroken\r\nskipped\r\n"
                                           "12\n25\nChristmas Day\n\n"
                                           "12\n 25 \nBoxing Eve\ncomment\n"
                                           "7\n4\nShort");
    // Five records are given: the one with month "x" is skipped, and the one that is three lines
    // short still counts.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].name, "New Year's Day");
    EXPECT_EQ(h[0].comment, "The first day of the year");
    EXPECT_EQ(h[1].month, 12);
    EXPECT_EQ(h[1].comment, "");
    EXPECT_EQ(h[3].name, "Short");
    EXPECT_EQ(h[3].comment, "");
    const auto christmas = holidays_on(h, 12, 25);
    ASSERT_EQ(christmas.size(), 2u);
    EXPECT_EQ(christmas[1].name, "Boxing Eve");
    EXPECT_TRUE(holidays_on(h, 2, 29).empty());

    // 400 records: the first 299 are read.
    std::string many;
    // Each record is four lines with an empty comment, so 400 records make 1600 lines.
    for (int i = 0; i < 400; ++i)
        many += "3\r\n7\r\nDay " + std::to_string(i) + "\r\n\r\n";
    const auto read = parse_standard_holidays(many);
    ASSERT_EQ(read.size(), kMaxHolidayRecords);
    // Records are numbered from 0, so the 299th one read is "Day 298".
    EXPECT_EQ(read.back().name, "Day 298");
    EXPECT_TRUE(parse_standard_holidays("").empty());
}

// The first load creates the file and returns no records.
TEST_F(MonthFiles, MissingStandardHolidaysFileIsCreatedEmpty) {
    EXPECT_TRUE(load_standard_holidays(Base::Console).empty());
    EXPECT_EQ(vv::test::read_file(dir_ / "Data/ProgData/Configuration/INI/standard_holidays.dat"), "");
}
