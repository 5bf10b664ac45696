// The server as a Linux service meets it: log files moved aside by log
// rotation and opened anew on SIGHUP, and one server for each install root.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv::test;

namespace {

// Counts newline characters, so a last line with no newline at its end is not counted.
int lines_in(const std::string &path) {
    const std::string text = read_file(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Polls every 20 ms until the file exists or the limit passes, then checks one final time, so a
// file that appears right at the deadline still counts.
bool appears_within(const std::string &path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

} // namespace

// The first request writes exactly one access line before the logs are renamed. The request after
// SIGHUP must land only in the new access_log, which leaves one line in each file.
TEST(LogRotation, SighupOpensNewLogFilesAfterTheOldOnesWereMovedAside) {
    InstallRoot root;
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    const std::string logs = root / "Data/Server";
    EXPECT_EQ(fetch(server.port(), get("/index.html")).status, 200);

    for (const char *name : {"access_log", "error_log", "referer_log", "agent_log"})
        fs::rename(logs + "/" + name, logs + "/" + name + ".1");
    // Until the signal, the server's open descriptors keep writing into the renamed .1 files, so
    // the fresh names appear only if the server reopens its logs.
    ASSERT_EQ(::kill(server.pid(), SIGHUP), 0);
    for (const char *name : {"access_log", "error_log", "referer_log", "agent_log"})
        EXPECT_TRUE(appears_within(logs + "/" + name, std::chrono::seconds(5))) << name;

    EXPECT_EQ(fetch(server.port(), get("/missing.html")).status, 404);
    EXPECT_EQ(lines_in(logs + "/access_log.1"), 1);
    EXPECT_EQ(lines_in(logs + "/access_log"), 1);
    EXPECT_NE(read_file(logs + "/access_log").find("GET /missing.html"), std::string::npos);
    // An exit code of 0 after SIGTERM shows that SIGHUP did not end the server.
    EXPECT_EQ(server.stop(), 0) << "the server went on serving after the signal";
}

// Runs the same copied program again on the same root and arguments. It must exit with code 1,
// name the first server's port, and leave the first server serving.
TEST(OneServerPerRoot, ASecondServerOnTheSameInstallRootSaysSoAndEnds) {
    InstallRoot root;
    ServerProcess first(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(first.online()) << first.err();
    // The first server's program, started again on the same root.
    const auto second =
        run_process(root / "quorl_p1_v1", {"--headless", "/r", "0", "127.0.0.1"}, root.path(), {}, "", 10);
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(
        second.err.find("already runs on this install root (port " + std::to_string(first.port()) + ")"),
        std::string::npos)
        << second.err;
    EXPECT_EQ(fetch(first.port(), get("/index.html")).status, 200);
}
