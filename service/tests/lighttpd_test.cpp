// The page programs behind another web server: a real lighttpd on a loopback
// port with the project's lighttpd configuration, serving an install root's
// web root through mod_cgi. An event is added in the schedule's four steps
// and a resource booked in the booking's four steps.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/time_items.h"
#include "platform/process.h"
#include "service/tests/site_root.h"
#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv;
using namespace vv::test;

namespace {

// The test is skipped when no binary exists at this path.
constexpr const char *kLighttpd = "/usr/sbin/lighttpd";

// Binding to port 0 lets the kernel choose a free loopback port, which getsockname reads back; the
// socket is then closed so lighttpd can bind the same number.
int free_loopback_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Replaces every occurrence, searching again from the start after each replacement; for example,
// "port=@PORT@" with "@PORT@" replaced by "8080" gives "port=8080".
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
        text.replace(at, from.size(), to);
    return text;
}

// lighttpd in the foreground with the project's configuration, bound to loopback.
class Lighttpd {
  public:
    // The port is chosen first because the configuration text needs it.
    Lighttpd(const InstallRoot &root, const TempDir &dir) : port_(free_loopback_port()) {
        std::string conf = read_file(std::string(VV_SOURCE_DIR) + "/service/lighttpd-vuriruri.conf");
        conf = replaced(conf, "@WEB_ROOT@", root.path() + "/Data/Server/SvrRoot");
        conf = replaced(conf, "@PORT@", std::to_string(port_));
        conf += "server.bind = \"127.0.0.1\"\nserver.errorlog = \"" + dir / "lighttpd-error.log" + "\"\n";
        write_file(dir / "lighttpd.conf", conf);
        // -D keeps lighttpd in the foreground, so the child's pid is the server's and the
        // destructor can end it; the environment holds only PATH.
        const int rc = platform::start_process(kLighttpd, {"-D", "-f", dir / "lighttpd.conf"}, dir.path(),
                                               {"PATH=/usr/bin:/bin"}, child_);
        // If the start fails, the constructor returns without waiting; ready() then stays false
        // and the test prints the error log.
        if (rc != 0)
            return;
        platform::close_fd(child_.input);
        // Waits up to 100 × 50 ms, five seconds in all, for the port to accept a connection.
        for (int i = 0; i < 100 && !ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Lighttpd() {
        // Only a child that started is ended; its output pipes are closed in every case.
        if (child_.pid > 0)
            platform::end_process(child_.pid, 2000);
        platform::close_fd(child_.output);
        platform::close_fd(child_.error);
    }
    int port() const { return port_; }
    bool ready() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

  private:
    int port_;
    platform::ChildProcess child_;
};

} // namespace

TEST(BehindLighttpd, TheFourStepsOfAnEventAndOfABookingStoreThroughModCgi) {
    if (!fs::exists(kLighttpd))
        GTEST_SKIP() << "lighttpd is not installed (scripts/install-deps.sh installs it)";
    BookableSite root({VV_PROGRAM_VORBEL, VV_PROGRAM_TANDRIX});
    TempDir dir;
    Lighttpd server(root, dir);
    ASSERT_TRUE(server.ready()) << read_file(dir / "lighttpd-error.log");

    // A static page comes first, so a failure here points at the server setup rather than at
    // mod_cgi.
    EXPECT_EQ(fetch(server.port(), get("/index.html")).status, 200);

    // The schedule: choose the kind, fill in the event, check it, add it.
    const std::string event = "frm_event_type=3&frm_other_itemname=Fire+Drill&frm_other_notes=Meet+outside&" +
                              form_when("from", 2003, 3, 7, 10, 15) + "&" +
                              form_when("to", 2003, 3, 7, 11, 0);
    const Answer step1 = fetch(server.port(), get("/cgi-bin/vorbel.exe?page=nse1"));
    EXPECT_EQ(step1.status, 200);
    // Step one must link to step two.
    EXPECT_NE(step1.body.find("nse2"), std::string::npos);
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/vorbel.exe?page=nse2", "frm_event_type=3")).status, 200);
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/vorbel.exe?page=nse3", event)).status, 200);
    // The same form goes to both the check step and the add step.
    const Answer added = fetch(server.port(), post("/cgi-bin/vorbel.exe?page=nse4", event));
    EXPECT_NE(added.body.find("The event has been added to the company schedule."), std::string::npos)
        << added.body;
    // 7 March 2003 falls in the month file Sch_y2003_m3, where the added event must be the only
    // item.
    const auto events = load_time_items(root / "Data/Schedule/MonthlyData/Sch_y2003_m3");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].text.find("Fire Drill"), std::string::npos);

    // The resources: pick the resource and period, say who, check, book.
    const std::string booking = "frm_resource_name=1&" + form_when("from", 2003, 7, 4, 9, 0) + "&" +
                                form_when("to", 2003, 7, 4, 11, 0) +
                                "&frm_resource_signoutunder=Ann+Lee&frm_resource_notes=Budget";
    // The booking goes through the same four steps; the same form is sent to nrb2, nrb3 and nrb4.
    EXPECT_EQ(fetch(server.port(), get("/cgi-bin/tandrix.exe?page=nrb1")).status, 200);
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/tandrix.exe?page=nrb2", booking)).status, 200);
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/tandrix.exe?page=nrb3", booking)).status, 200);
    const Answer booked = fetch(server.port(), post("/cgi-bin/tandrix.exe?page=nrb4", booking));
    EXPECT_EQ(booked.status, 200);
    EXPECT_EQ(booked.body.find("The booking was not made."), std::string::npos) << booked.body;
    // The booking on 4 July 2003 must be the only item in the board room's file for month 7 of
    // 2003.
    const auto bookings = load_time_items(root.board_room_month(2003, 7));
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_NE(bookings[0].text.find("Ann Lee"), std::string::npos);
}
