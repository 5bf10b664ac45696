// The console program as a process: one instance per install root, and the
// windowless mode.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv::test;
using namespace std::chrono_literals;

namespace {

// The console program copied into a temporary install root (it makes its own
// folder current).
struct ConsoleRoot : InstallRoot {
    // The copy sits in the temporary root, so every test has its own program folder and settings.
    std::string program = path() + "/quorl_p1_v1";
    ConsoleRoot() {
        fs::copy_file(VV_PROGRAM_QUORL_P1_V1, program);
        fs::create_directories(path() + "/xdg");
    }
    // The offscreen platform, with HOME, XDG_CONFIG_HOME and TMPDIR all inside the root, so a run
    // writes nowhere outside it.
    std::map<std::string, std::string> env() const {
        return {{"QT_QPA_PLATFORM", "offscreen"}, {"HOME", path()}, {"XDG_CONFIG_HOME", path() + "/xdg"},
                {"TMPDIR", path()}};
    }
};

// Starts a program in the background from another folder; returns its pid.
pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child runs from / so that the program has to find its own folder. Exit code 127
        // marks a failed chdir or execve.
        if (chdir("/") != 0) _exit(127);
        std::vector<std::string> strings{program};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_strings;
        for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
        // PATH is set to a fixed value rather than taken from the test's own environment.
        env_strings.push_back("PATH=/usr/bin:/bin");
        std::vector<char*> envp;
        for (auto& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

bool running(pid_t pid) {
    int status = 0;
    // WNOHANG gives 0 while the child has not yet exited; once it has been reaped, this returns
    // false.
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Sends SIGTERM and polls up to 100 times at 100 ms, ten seconds in all. It returns the exit code,
// or minus the signal number when a signal ended the child, or -1000 when SIGKILL was needed.
int stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(100ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1000;
}

bool wait_for(const std::function<bool()>& ready, std::chrono::milliseconds limit = 15000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Binds port 0 on loopback so the kernel picks a port, then closes the socket. The port is only
// known to be free at the moment of the call.
int free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Sends a raw HTTP/1.0 request and reads until the server closes; an empty string means no
// connection or a failed write.
std::string get(int port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buf[4096];
            ssize_t n;
            while ((n = read(fd, buf, sizeof buf)) > 0) reply.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return reply;
}

} // namespace

TEST(ConsoleProgram, SecondInstanceEndsAndLeavesTheFirstRunning) {
    ConsoleRoot root;
    const pid_t first = spawn(root.program, {}, root.env());
    // The first window is up once its status screen has created the counter.
    ASSERT_TRUE(wait_for([&] { return exists(root.ini("server_stats.dat")); }));
    ASSERT_TRUE(running(first));
    const auto started = std::chrono::steady_clock::now();
    // The second instance is run from / to its end; it must exit with 0 in under ten seconds.
    const ProcessResult second = run_process(root.program, {}, "/", root.env(), "", 20);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // A short pause gives the first instance time to react before it is checked.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(running(first));
    EXPECT_EQ(stop(first), 0); // a termination signal closes the window cleanly
}

TEST(ConsoleProgram, StartsTheServerWithRAndAPortInTheWindow) {
    ConsoleRoot root;
    const int port = free_port();
    const pid_t pid = spawn(root.program, {"/r", std::to_string(port), "127.0.0.1"}, root.env());
    // rfind at position 0 checks that the reply begins with the 200 status line.
    EXPECT_TRUE(wait_for([&] { return get(port, "/index.html").rfind("HTTP/1.0 200", 0) == 0; }));
    EXPECT_EQ(stop(pid), 0);
    // Closing stopped the server first and kept the counter.
    EXPECT_EQ(get(port, "/index.html"), "");
    // The counter file must hold a line reading 1 between CRLFs.
    EXPECT_NE(read_file(root.ini("server_stats.dat")).find("\r\n1\r\n"), std::string::npos);
}

TEST(ConsoleProgram, WithoutADisplayItPointsToHeadless) {
    ConsoleRoot root;
    auto env = root.env();
    // With the platform variable removed and no display given, the program must exit with 1 and
    // name --headless on stderr.
    env.erase("QT_QPA_PLATFORM");
    const ProcessResult r = run_process(root.program, {}, "/", env, "", 20);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(ConsoleProgram, HeadlessModeServesWithoutAWindow) {
    ConsoleRoot root;
    const int port = free_port();
    auto env = root.env();
    env.erase("QT_QPA_PLATFORM");
    // The platform variable is absent here as well; --headless must serve anyway.
    const pid_t pid = spawn(root.program, {"--headless", "/r", std::to_string(port), "127.0.0.1"}, env);
    EXPECT_TRUE(wait_for([&] { return get(port, "/index.html").rfind("HTTP/1.0 200", 0) == 0; }));
    EXPECT_EQ(stop(pid), 0);
    // No window: no counter file was made by a status screen.
    EXPECT_FALSE(exists(root.ini("server_stats.dat")));
}
