// Hostile and idle clients against the running server: it must keep
// answering others, and the idle reaper (with a shortened tick) must end
// silent connections and the programs they wait for.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv::test;

namespace {

// Reaper tick 100 ms, six ticks: silent connections go after 0.5 to 0.6 s.
class Load : public ::testing::Test {
protected:
    // One server for the whole suite: both copies are the same probe program under two names, the
    // "0" port lets the server choose one (read back from its "Online (port N" line), and the last
    // argument makes the reaper tick 100 ms. If it never comes online, its stderr is printed with
    // the failure.
    static void SetUpTestSuite() {
        root_ = new InstallRoot();
        fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root_->cgi_bin() + "/sleeper.exe");
        fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root_->cgi_bin() + "/echo.exe");
        server_ = new ServerProcess(*root_, {"/r", "0", "127.0.0.1", "--reaper-tick-ms=100"});
        ASSERT_TRUE(server_->online()) << server_->err();
    }
    // The server goes first: its destructor sends SIGTERM and waits for it while the install root
    // it runs from still exists.
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
    }
    static int port() { return server_->port(); }
    // Opens a fresh connection each time, so it checks that the server still accepts and answers,
    // whatever state earlier connections left it in.
    static bool index_served() { return fetch(port(), get("/index.html")).status == 200; }
    static InstallRoot* root_;
    static ServerProcess* server_;
};
InstallRoot* Load::root_ = nullptr;
ServerProcess* Load::server_ = nullptr;

// Each case gets its own connection and must get exactly the status listed; after each one, an
// ordinary request must still be served.
TEST_F(Load, HostileRequestsGetTheirAnswerAndTheServerGoesOn) {
    std::string many_headers = "GET /index.html HTTP/1.0\r\n";
    // 101 header lines after the request line, one past the 100 the case name sets; the blank line
    // that ends the head is added in the table.
    for (int i = 0; i < 101; ++i) many_headers += "X-H" + std::to_string(i) + ": v\r\n";
    // A single 70 KB header value, so the head alone passes the 64 KB block limit.
    std::string long_header = "GET /index.html HTTP/1.0\r\nX-Long: " + std::string(70 * 1024, 'a') + "\r\n\r\n";
    struct Case {
        std::string name;
        std::string request;
        int status;  // 0: the server closes without an answer we check
    } cases[] = {
        {"huge request line", "GET /" + std::string(100 * 1024, 'a') + " HTTP/1.0\r\n\r\n", 400},
        {"header block over 64 KB", long_header, 400},
        {"more than 100 header lines", many_headers + "\r\n", 400},
        {"body over 16 MB", "POST /cgi-bin/echo.exe HTTP/1.0\r\nContent-Length: 16777217\r\n\r\nabc", 413},
        {"absurd body length", "POST /cgi-bin/echo.exe HTTP/1.0\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"NUL bytes", std::string("GET /index.html\0\0 HTTP/1.0\r\n\r\n", 30), 400},
        {"bare LF lines then close", "GET /index.html HTTP/1.0\n\n", 400},
        {"binary garbage", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), 400},
        {"empty line only", "\r\n", 400},
        {"only a method", "GET\r\n\r\n", 400},
        {"header line starting with a space", "GET /index.html HTTP/1.0\r\n X-Folded: yes\r\n\r\n", 200},
    };
    for (const auto& c : cases) {
        Client client(port());
        client.send(c.request);
        shutdown(client.fd(), SHUT_WR);  // the request ends here, whatever it is
        // read_all returns once the server closes the connection or its timeout runs out; a status
        // of 0 means no status line came back.
        Answer a = parse_answer(client.read_all());
        EXPECT_EQ(a.status, c.status) << c.name;
        EXPECT_TRUE(index_served()) << c.name;
    }
    // A truncated body: the client gives up half way.
    {
        Client client(port());
        // Content-Length promises 100 bytes but only 10 follow before the half-close, so the
        // server meets the end of input mid-body.
        client.send("POST /cgi-bin/echo.exe HTTP/1.0\r\nContent-Length: 100\r\n\r\n0123456789");
        shutdown(client.fd(), SHUT_WR);
        EXPECT_EQ(parse_answer(client.read_all()).status, 400);
    }
    EXPECT_TRUE(index_served());
}

// The request goes out one byte at a time, 27 bytes 20 ms apart, and its blank line is finished
// only by the last byte. Every fifth byte (i = 0, 5, … 25, six times), another client must be
// served meanwhile.
TEST_F(Load, ASlowClientDoesNotHoldUpOthers) {
    Client slow(port());
    std::string request = "GET /index.html HTTP/1.0\r\n\r\n";
    for (std::size_t i = 0; i + 1 < request.size(); ++i) {
        slow.send(request.substr(i, 1));
        if (i % 5 == 0) {
            EXPECT_TRUE(index_served());
        }
        usleep(20000);  // well inside the reaper's idle time
    }
    slow.send(request.substr(request.size() - 1));
    EXPECT_EQ(parse_answer(slow.read_all()).status, 200);
}

// Five of the 500 connections (i = 0, 100, … 400) send a request head with no ending blank line;
// the rest send nothing. All must be closed by the server within 5 s each.
TEST_F(Load, FiveHundredIdleConnectionsWhileOthersAreServed) {
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 500; ++i) {
        idle.push_back(std::make_unique<Client>(port()));
        if (i % 100 == 0) idle.back()->send("GET /index.html HTTP/1.0\r\n");  // half a request
    }
    EXPECT_TRUE(index_served());
    // The reaper ends them all; the server is still there afterwards.
    for (auto& c : idle) EXPECT_TRUE(c->closed_by_server(5000));
    EXPECT_TRUE(index_served());
}

// First a connection that never sends a byte, then one whose program is still running. Both must
// be ended by the reaper.
TEST_F(Load, ReaperEndsASilentConnectionAndTheProgramItWaitsFor) {
    Client silent(port());
    EXPECT_TRUE(silent.closed_by_server(5000));

    Client waiting(port());
    waiting.send(get("/cgi-bin/sleeper.exe"));
    std::string pid_file = root_->cgi_bin() + "/sleeper.pid";
    // Waits up to 100 × 20 ms = 2 s for the probe to write its pid file into cgi-bin.
    for (int i = 0; i < 100 && !exists(pid_file); ++i) usleep(20000);
    ASSERT_TRUE(exists(pid_file));
    // A short pause before the pid is read, since std::stoi throws if the file holds no number
    // yet.
    usleep(20000);
    int pid = std::stoi(read_file(pid_file));
    EXPECT_TRUE(waiting.closed_by_server(5000));
    // The program is ended and reaped: no process, not even a zombie.
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
        // Signal 0 only tests whether the pid exists. A zombie still exists, so ESRCH also shows
        // that the server has reaped the program. The check is retried for up to 250 × 20 ms = 5
        // s.
        gone = kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone) usleep(20000);
    }
    EXPECT_TRUE(gone);
    EXPECT_TRUE(index_served());
}

// Runs its own server with the default reaper tick. After stop() returns 0, both the idle
// connection's close and the program's end are checked without further waiting for the program.
TEST(LoadStop, StopWithOpenConnectionsAndARunningProgram) {
    InstallRoot root;
    fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root.cgi_bin() + "/sleeper.exe");
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online());
    Client idle(server.port());
    Client waiting(server.port());
    waiting.send(get("/cgi-bin/sleeper.exe"));
    std::string pid_file = root.cgi_bin() + "/sleeper.pid";
    for (int i = 0; i < 100 && !exists(pid_file); ++i) usleep(20000);
    ASSERT_TRUE(exists(pid_file));
    usleep(20000);
    int pid = std::stoi(read_file(pid_file));
    EXPECT_EQ(server.stop(), 0);
    EXPECT_TRUE(idle.closed_by_server(1000));
    EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH);
}

} // namespace
