// The schedule's month files and event texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "schedule/schedule_data.h"
#include "testsupport/testsupport.h"

namespace {

using namespace vv;
using namespace vv::schedule;

std::string text(const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string t;
    for (const auto &[k, v] : fields)
        t += tagged_field(k, v);
    return t;
}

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

TEST(ScheduleData, EventTextKeepsTheTagMarkOutOfValues) {
    EXPECT_EQ(event_text("other", {{"title", "A\xA1"
                                             "B"},
                                   {"notes", "x\r\ny"}}),
              "\xA1type\xA1other\xA1title\xA1"
              "A!B\xA1notes\xA1x\r\ny");
    EXPECT_EQ(tagged_value("title", event_text("other", {{"title", "\xA1notes\xA1"}, {"notes", "n"}})),
              "!notes!");
}

TEST(ScheduleData, TypeListsAndPositions) {
    EXPECT_EQ(meeting_types().size(), 7u);
    EXPECT_EQ(party_types().size(), 10u);
    EXPECT_EQ(type_name_at(meeting_types(), 0), "General Meeting");
    EXPECT_EQ(type_name_at(meeting_types(), 6), "Other");
    EXPECT_EQ(type_name_at(party_types(), 9), "Other");
    EXPECT_EQ(type_name_at(party_types(), 10), "");
    EXPECT_EQ(type_name_at(party_types(), -1), "");
}

class MonthFiles : public ::testing::Test {
  protected:
    void SetUp() override {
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
    EXPECT_EQ(month_file_path(Base::Console, 2003, 3), "Data\\Schedule\\MonthlyData\\Sch_y2003_m3");
    EXPECT_EQ(month_file_path(Base::Cgi, 987, 12),
              "..\\..\\..\\..\\Data\\Schedule\\MonthlyData\\Sch_y0987_m12");
    EXPECT_THROW(month_file_path(Base::Console, 2003, 13), std::out_of_range);
    EXPECT_THROW(month_file_path(Base::Console, 10000, 1), std::out_of_range);

    EXPECT_TRUE(load_month(Base::Console, 2003, 3).empty());
    const DateTime start = DateTime::from_fields({2003, 1, 31, 23, 0, 0, 0});
    const DateTime end = DateTime::from_fields({2003, 2, 1, 1, 0, 0, 0});
    EXPECT_TRUE(append_event(Base::Console, "a", kTimedEvent, start, end));
    EXPECT_TRUE(append_event(Base::Console, "b", kAllDayEvent, start, end));
    EXPECT_FALSE(append_event(Base::Console, "c", kTimedEvent, DateTime{-1.0}, end));
    const auto items = load_month(Base::Console, 2003, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "a");
    EXPECT_EQ(items[1].kind, kAllDayEvent);
    EXPECT_EQ(items[1].start, start);
    EXPECT_TRUE(load_month(Base::Console, 2003, 2).empty());
    EXPECT_EQ(vv::test::read_file(dir_ / "Data/Schedule/MonthlyData/Sch_y2003_m1"), encode_time_items(items));

    std::vector<TimeItem> changed = items;
    changed[0].colour = 123; // values the system does not use are kept as read
    save_month(Base::Console, 2003, 1, changed);
    EXPECT_EQ(load_month(Base::Console, 2003, 1), changed);
}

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
