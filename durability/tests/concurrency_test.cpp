// Many users writing to one file at the same moment, through the real server
// and the real CGI programs: every booking and every event sent is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "foundation/date_time.h"
#include "foundation/time_items.h"
#include "resources/resource_store.h"
#include "testsupport/testsupport.h"
#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv;
using namespace vv::test;

namespace {

constexpr int kRequests = 50;

// Builds a DateTime on a whole minute, with seconds and the last field zero, so its `.days` can be
// compared with the start and end of what the CGI program stored from the same form fields.
DateTime at(int y, int m, int d, int h = 0, int mi = 0) {
    return DateTime::from_fields({y, m, d, h, mi, 0, 0});
}

// An install root holding both CGI programs, the schedule and resource data folders they write
// into, and the two config files with every flag set to TRUE, so the pages posted to below are
// open.
class SiteRoot : public InstallRoot {
  public:
    SiteRoot() : InstallRoot({VV_PROGRAM_TANDRIX, VV_PROGRAM_VORBEL}) {
        for (const char *f :
             {"Data/Schedule/MonthlyData", "Data/Resources/MonthlyData", "Data/Resources/DataBase"})
            fs::create_directories(path() + "/" + f);
        write_file(ini("resource_config.dat"),
                   settings_bytes({{"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "TRUE"}}));
        write_file(ini("schedule_config.dat"),
                   settings_bytes({{"ShowPage", "TRUE"}, {"UserEdit", "TRUE"}, {"Other", "TRUE"}}));
    }
};

} // namespace

TEST(AtOnce, FiftyBookingsOfOneResourceAndMonthAreAllStored) {
    SiteRoot root;
    resources::Resource room;
    room.type = "Meeting Room";
    room.name = "Board Room";
    // The one resource in the master file; the form's frm_resource_name=1 refers to it, and its
    // name gives the month file "rBoard Room_y2003_m7" read back below.
    write_file(root.path() + "/Data/Resources/DataBase/ResourceMaster.dat", resources::encode_resource(room));
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();

    // Two periods a day, of one to four hours, none overlapping another.
    std::vector<std::string> requests;
    // Kept as a set of (start, end) pairs in days, so the order in which the concurrent requests
    // were stored does not matter.
    std::set<std::pair<double, double>> expected;
    for (int i = 0; i < kRequests; ++i) {
        // Even i take 08:00 with 1 or 3 hours, odd i take 13:00 with 2 or 4 hours, two requests
        // per day: i=0 gives day 1 08:00–09:00, i=3 gives day 2 13:00–17:00. Mornings end by
        // 11:00, so no two overlap and none may be refused for a clash.
        const int day = 1 + i / 2, from = i % 2 ? 13 : 8, hours = 1 + i % 4;
        requests.push_back(post("/cgi-bin/tandrix.exe?page=nrb4",
                                "frm_resource_name=1&" + form_when("from", 2003, 7, day, from, 0) + "&" +
                                    form_when("to", 2003, 7, day, from + hours, 0) +
                                    "&frm_resource_signoutunder=User+" + std::to_string(i) +
                                    "&frm_resource_notes="));
        expected.insert({at(2003, 7, day, from).days, at(2003, 7, day, from + hours).days});
    }
    // All requests go out together; answers come back in the order of the requests, so answers[i]
    // belongs to request i.
    const auto answers = send_at_once(server.port(), requests);
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(answers[i].status, 200) << i;
        EXPECT_EQ(answers[i].body.find("The booking was not made."), std::string::npos) << i;
    }
    const auto items = load_time_items(root.path() + "/Data/Resources/MonthlyData/rBoard Room_y2003_m7");
    std::set<std::pair<double, double>> stored;
    for (const TimeItem &item : items)
        stored.insert({item.start.days, item.end.days});
    // The size check catches a booking stored twice, which the set comparison alone would hide.
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kRequests));
    EXPECT_EQ(stored, expected);
}

TEST(AtOnce, FiftyEventsOfOneMonthAreAllStored) {
    SiteRoot root;
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();

    std::vector<std::string> requests;
    std::set<std::string> titles;
    for (int i = 0; i < kRequests; ++i) {
        const std::string title = "Event" + std::to_string(i);
        // Titles are unique per request, so each one identifies the request that stored it.
        const int day = 1 + i % 28, hour = 8 + i % 9;
        requests.push_back(post("/cgi-bin/vorbel.exe?page=nse4",
                                "frm_event_type=3&frm_other_itemname=" + title + "&frm_other_notes=&" +
                                    form_when("from", 2003, 3, day, hour, 15) + "&" +
                                    form_when("to", 2003, 3, day, hour + 1, 0)));
        titles.insert(title);
    }
    const auto answers = send_at_once(server.port(), requests);
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(answers[i].status, 200) << i;
        EXPECT_NE(answers[i].body.find("The event has been added to the company schedule."),
                  std::string::npos)
            << i;
    }
    const auto items = load_time_items(root.path() + "/Data/Schedule/MonthlyData/Sch_y2003_m3");
    std::set<std::string> stored;
    for (const TimeItem &item : items) {
        // The title field follows a marker of seven bytes and runs to the next \xA1 byte, which
        // the substr below cuts out.
        const std::size_t at_title = item.text.find("\xA1title\xA1");
        ASSERT_NE(at_title, std::string::npos) << item.text;
        stored.insert(item.text.substr(at_title + 7, item.text.find('\xA1', at_title + 7) - at_title - 7));
    }
    // As with bookings, the count catches duplicates that the set of titles would collapse.
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kRequests));
    EXPECT_EQ(stored, titles);
}
