// The server against faults and hostile clients, over loopback: a request
// that fails stays one failed request, memory and connections stay within
// their ceilings, refused requests are answered at once, a program's local
// Location stays in the web root, and failed starts say why.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <linux/capability.h>

#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv::test;

namespace {

// A figure of /proc/<pid>/status ("VmHWM", "Threads"), in its own unit.
long proc_status(int pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

// The processes the server has started and not yet reaped.
std::vector<std::string> children_of(int pid) {
    std::vector<std::string> kids;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& t : fs::directory_iterator(tasks)) {
        std::ifstream in(t.path() / "children");
        std::string kid;
        while (in >> kid) kids.push_back(kid);
    }
    return kids;
}

// Lets this process (and the server it starts) open as many descriptors as
// allowed; false when that is not enough for `count` connections.
bool raise_open_files(rlim_t count) {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
    return r.rlim_cur == RLIM_INFINITY || r.rlim_cur > count + 100;
}

long long elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

std::string post(const std::string& target, std::size_t length, const std::string& extra = "") {
    return "POST " + target + " HTTP/1.0\r\n" + extra + "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

TEST(Faults, NoThreadMeans503AndTheProgramIsEndedThenTheNextRequestIsServed) {
    InstallRoot root;
    fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root.cgi_bin() + "/echo.exe");
    std::string refuse = root.path() + "/refuse-threads";
    ServerProcess server(root, {"/r", "0", "127.0.0.1"}, [&] { setenv("VV_TEST_REFUSE_THREADS", refuse.c_str(), 1); });
    ASSERT_TRUE(server.online()) << server.err();

    // A kept-alive connection has its thread; then threads run out while its
    // program would need its pipe threads.
    Client kept(server.port());
    kept.send("GET /index.html HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    ASSERT_EQ(parse_answer(kept.read_answer()).status, 200);
    write_file(refuse, "");
    kept.send(post("/cgi-bin/echo.exe", 5, "Connection: Keep-Alive\r\n") + "hello");
    Answer a = parse_answer(kept.read_all());
    EXPECT_EQ(a.status, 503) << a.status_line;
    EXPECT_EQ(a.header("Connection"), "");
    EXPECT_TRUE(children_of(server.pid()).empty());  // the program was ended and reaped

    // New connections: the thread that served the connection above takes
    // one; the others get no thread of their own, so a short 503.
    std::vector<std::unique_ptr<Client>> more;
    for (int i = 0; i < 4; ++i) more.push_back(std::make_unique<Client>(server.port()));
    int refused = 0;
    for (auto& c : more) {
        Answer m = parse_answer(c->read_all(1000));
        if (m.status == 0) continue;  // taken by the waiting thread, which waits for its request
        EXPECT_EQ(m.status, 503);
        EXPECT_NE(m.body.find("Service Unavailable"), std::string::npos);
        ++refused;
    }
    EXPECT_GE(refused, 3);
    more.clear();

    fs::remove(refuse);
    EXPECT_EQ(fetch(server.port(), get("/index.html")).status, 200);
    a = fetch(server.port(), post("/cgi-bin/echo.exe", 5) + "hello");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "hello");
    EXPECT_NE(read_file(root.path() + "/Data/Server/error_log").find("failed: no thread could be started"),
              std::string::npos);
}

TEST(Faults, ACappedAddressSpaceFailsRequestsButNotTheServer) {
    InstallRoot root;
    fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root.cgi_bin() + "/echo.exe");
    ServerProcess server(root, {"/r", "0", "127.0.0.1"}, [] {
        rlimit r{512L * 1024 * 1024, 512L * 1024 * 1024};
        setrlimit(RLIMIT_AS, &r);
    });
    ASSERT_TRUE(server.online()) << server.err();
    // Connections until the address space is used up: each holds a thread.
    std::vector<std::unique_ptr<Client>> idle;
    int refused = 0;
    for (int i = 0; i < 4000 && refused == 0; ++i) {
        idle.push_back(std::make_unique<Client>(server.port()));
        if (i % 50 == 49) {
            Answer a = fetch(server.port(), post("/cgi-bin/echo.exe", 2) + "ok");
            if (a.status != 200) {
                EXPECT_TRUE(a.status == 503 || a.status == 500) << a.status_line;
                ++refused;
            }
        }
    }
    idle.clear();
    // Every connection gone, the server serves again.
    bool served = false;
    for (int i = 0; i < 100 && !served; ++i) {
        Answer a = fetch(server.port(), post("/cgi-bin/echo.exe", 2) + "ok");
        served = a.status == 200 && a.body == "ok";
        if (!served) usleep(50000);
    }
    EXPECT_TRUE(served);
    EXPECT_EQ(server.stop(), 0);
}

// Opens `ceiling` connections, checks that one more gets a short 503 and
// that each of the others is then served.
void check_connection_ceiling(const InstallRoot& root, int ceiling) {
    if (!raise_open_files(static_cast<rlim_t>(ceiling) + 1))
        GTEST_SKIP() << "this machine allows too few open files for " << ceiling << " connections";
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    long threads_before = proc_status(server.pid(), "Threads");
    std::vector<std::unique_ptr<Client>> open;
    for (int i = 0; i < ceiling; ++i) open.push_back(std::make_unique<Client>(server.port()));
    // Each accepted connection has a thread of its own.
    for (int i = 0; i < 200 && proc_status(server.pid(), "Threads") < threads_before + ceiling; ++i) usleep(50000);
    Client last(server.port());
    Answer a = parse_answer(last.read_all());
    EXPECT_EQ(a.status, 503) << ceiling;
    int served = 0;
    for (auto& c : open) c->send(get("/index.html"));
    for (auto& c : open) served += parse_answer(c->read_answer()).status == 200;
    EXPECT_EQ(served, ceiling);
    EXPECT_EQ(fetch(server.port(), get("/index.html")).status, 200);
}

TEST(Ceilings, ConnectionsBeyondTheSettingGetAShort503) {
    InstallRoot root;
    write_file(root.ini("server_config.dat"), settings_bytes({{"MaxConnections", "50"}}));
    check_connection_ceiling(root, 50);
}

TEST(Ceilings, ConnectionsBeyondTheDefault2000GetAShort503) {
    InstallRoot root;
    check_connection_ceiling(root, 2000);
}

TEST(Ceilings, BodiesForFilesAreDroppedAsTheyArrive) {
    InstallRoot root;
    write_file(root.ini("server_config.dat"), settings_bytes({{"MaxBodyMemoryMB", "64"}}));
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    const std::size_t body = 15 * 1024 * 1024;
    std::atomic<int> served{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 20; ++i)
        clients.emplace_back([&] {
            Client c(server.port());
            c.send(post("/index.html", body) + std::string(body, 'x'));
            served += parse_answer(c.read_all(30000)).status == 200;
        });
    for (auto& t : clients) t.join();
    EXPECT_EQ(served, 20);
    long peak_kb = proc_status(server.pid(), "VmHWM");
    EXPECT_GT(peak_kb, 0);
    EXPECT_LT(peak_kb, 64 * 1024) << "peak resident memory " << peak_kb << " kB";
}

TEST(Ceilings, ProgramBodiesBeyondTheAllowanceGet503) {
    InstallRoot root;
    fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root.cgi_bin() + "/echo.exe");
    write_file(root.ini("server_config.dat"), settings_bytes({{"MaxBodyMemoryMB", "1"}}));
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    const std::size_t part = 600 * 1024;
    // Alone over the allowance: refused before the body is sent.
    Client big(server.port());
    big.send(post("/cgi-bin/echo.exe", 2 * part));
    EXPECT_EQ(parse_answer(big.read_all(2000)).status, 503);
    // Two bodies held at once would pass it: the second is refused, the first served.
    Client first(server.port());
    first.send(post("/cgi-bin/echo.exe", part) + std::string(part / 2, 'a'));
    usleep(200000);
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/echo.exe", part) + std::string(part, 'b')).status, 503);
    first.send(std::string(part - part / 2, 'a'));
    Answer a = parse_answer(first.read_all());
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, std::string(part, 'a'));
    // Its share given back, the next one fits.
    EXPECT_EQ(fetch(server.port(), post("/cgi-bin/echo.exe", part) + std::string(part, 'c')).status, 200);
}

TEST(Connections, QuietForLongerThanAThreadWaitsForItsNextConnectionAndStillServed) {
    InstallRoot root;
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    Client silent(server.port());
    Client kept(server.port());
    kept.send("GET /index.html HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    ASSERT_EQ(parse_answer(kept.read_answer()).status, 200);
    sleep(6);  // longer than a connection thread waits on the listening socket
    silent.send(get("/index.html"));
    EXPECT_EQ(parse_answer(silent.read_all()).status, 200);
    kept.send(get("/index.html"));
    EXPECT_EQ(parse_answer(kept.read_all()).status, 200);
}

TEST(Refusals, MethodsWithABodyAre403AtOnce) {
    InstallRoot root;
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    for (const char* method : {"PUT", "DELETE"}) {
        Client c(server.port());
        auto start = std::chrono::steady_clock::now();
        c.send(std::string(method) + " /index.html HTTP/1.0\r\nContent-Length: 100000000\r\n\r\n" + "partial");
        Answer a = parse_answer(c.read_answer(5000));
        EXPECT_EQ(a.status, 403) << method;
        EXPECT_LT(elapsed_ms(start), 1000) << method;
    }
    EXPECT_EQ(fetch(server.port(), get("/index.html")).status, 200);
}

TEST(Refusals, AProgramsLocalLocationStaysInTheWebRoot) {
    InstallRoot root;
    fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root.cgi_bin() + "/local.exe");
    std::string web = root.path() + "/Data/Server/SvrRoot";
    fs::create_symlink("/etc/hostname", web + "/outside.txt");
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();
    std::string hostname = read_file("/etc/hostname");
    for (const char* where : {"up", "link"}) {
        Answer a = fetch(server.port(), get(std::string("/cgi-bin/local.exe?") + where));
        EXPECT_EQ(a.status, 403) << where;
        EXPECT_EQ(a.body.find(hostname), std::string::npos) << where;
    }
    Answer a = fetch(server.port(), get("/cgi-bin/local.exe?inside"));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, read_file(web + "/index.html"));
}

TEST(StartFailures, APrivilegedPortAndAForeignAddressSayWhy) {
    {
        InstallRoot root;
        ServerProcess server(root, {"/r", "0", "192.0.2.1"});  // a documentation address, on no computer
        EXPECT_FALSE(server.online());
        EXPECT_EQ(server.wait_exit(), 1);
        EXPECT_NE(server.err().find("The address 192.0.2.1 is not an address of this computer"), std::string::npos)
            << server.err();
    }
    {
        InstallRoot root;
        // Without the right to bind low ports, as an ordinary user runs it.
        ServerProcess server(root, {"/r", "1", "127.0.0.1"}, [] {
            prctl(PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE, 0, 0, 0);
        });
        if (server.online()) GTEST_SKIP() << "the right to bind low ports cannot be given up here";
        EXPECT_EQ(server.wait_exit(), 1);
        EXPECT_NE(server.err().find("Permission denied: ports below 1024 need administrator rights"),
                  std::string::npos)
            << server.err();
        EXPECT_NE(server.err().find("Unable to bind to Port: 1 while attempting to start server."), std::string::npos);
    }
}

} // namespace
