// The server as the console hosts it: in this process, reporting through
// ServerHost.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "webserver/server_host.h"
#include "webserver/tests/server_fixture.h"

using namespace vv::test;

namespace {

// Records every callback. The vectors are guarded by lock and the counter is atomic, so the test
// thread can read them while the server is still calling in.
class RecordingHost : public vv::ServerHost {
public:
    std::mutex lock;
    std::vector<vv::ServerState> states;
    std::vector<std::string> access, errors, referers, agents;
    std::vector<vv::StartFailure> failures;
    std::atomic<int> accepted{0};

    void server_state_changed(vv::ServerState s) override {
        std::lock_guard<std::mutex> g(lock);
        states.push_back(s);
    }
    void server_start_failed(const vv::StartFailure& f) override {
        std::lock_guard<std::mutex> g(lock);
        failures.push_back(f);
    }
    // Changes in the transferring flag are not recorded.
    void transferring_changed(bool) override {}
    void connection_accepted() override { ++accepted; }
    void access_line(const std::string& l) override { add(access, l); }
    void error_line(const std::string& l) override { add(errors, l); }
    void referer_line(const std::string& l) override { add(referers, l); }
    void agent_line(const std::string& l) override { add(agents, l); }

    // Polls every 10 ms for up to 500 rounds, about five seconds. Only the latest state counts, so
    // a state that has already been passed returns false.
    bool wait_for_state(vv::ServerState s) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> g(lock);
                if (!states.empty() && states.back() == s) return true;
            }
            usleep(10000);
        }
        return false;
    }

private:
    void add(std::vector<std::string>& v, const std::string& l) {
        std::lock_guard<std::mutex> g(lock);
        v.push_back(l);
    }
};

using S = vv::ServerState;

TEST(ServerControl, StatesLogLinesAndARestartOnTheSamePort) {
    InstallRoot root;
    char old_cwd[4096];
    ASSERT_TRUE(getcwd(old_cwd, sizeof old_cwd));
    // ServerOptions here carries only a port and an address, so the in-process server runs from
    // the install root as its working directory. The old folder is restored at the end.
    ASSERT_EQ(chdir(root.path().c_str()), 0);
    RecordingHost host;
    {
        vv::ServerControl control(host);
        vv::ServerOptions options;
        options.port_override = 0;
        // The loopback address is given in host order, and htonl converts it to the network order
        // the options hold.
        options.address = htonl(0x7F000001);
        control.start(options);
        ASSERT_TRUE(host.wait_for_state(S::Online));
        int port = control.listening_port();
        ASSERT_NE(port, 0);
        control.start(options);  // already running: nothing happens
        EXPECT_EQ(control.listening_port(), port);

        // A missing file with Referer and User-Agent headers gives exactly one line each to the
        // access, error, referer and agent callbacks.
        fetch(port, "GET /missing.html HTTP/1.0\r\nReferer: http://x/\r\nUser-Agent: UA 1\r\n\r\n");
        control.request_stop();
        control.wait_stopped();
        EXPECT_EQ(control.listening_port(), 0);
        {
            std::lock_guard<std::mutex> g(host.lock);
            // The ignored second start adds no state, so exactly these four states appear, in this
            // order.
            EXPECT_EQ(host.states, (std::vector<S>{S::Starting, S::Online, S::Stopping, S::Offline}));
            ASSERT_EQ(host.access.size(), 1u);
            EXPECT_NE(host.access[0].find("\"GET /missing.html HTTP/1.0\" %404 (Not Found)% -"), std::string::npos);
            EXPECT_EQ(host.access[0].back(), '-');  // no line terminator
            ASSERT_EQ(host.errors.size(), 1u);
            EXPECT_EQ(host.referers, std::vector<std::string>{"http://x/ -> /missing.html"});
            EXPECT_EQ(host.agents, std::vector<std::string>{"UA 1"});
            EXPECT_TRUE(host.failures.empty());
        }
        // One fetch means exactly one accepted connection.
        EXPECT_EQ(host.accepted, 1);

        // Started again on the port just released.
        options.port_override = port;
        control.start(options);
        ASSERT_TRUE(host.wait_for_state(S::Online));
        EXPECT_EQ(control.listening_port(), port);
        EXPECT_EQ(fetch(port, get("/")).status, 200);
    }  // destroying the control stops the server and waits for it
    // Read without the lock: once the control is destroyed, no server thread is left to call the
    // host.
    EXPECT_EQ(host.states.back(), S::Offline);
    ASSERT_EQ(chdir(old_cwd), 0);
}

} // namespace
