// The server over loopback: static files, routing, request parsing, error
// pages, keep-alive and the log files.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "webserver/server_host.h"
#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv::test;

namespace {

// Keeps embedded NULs from a literal. N counts the terminating NUL, so "a\0b" (N = 4) gives three
// bytes. A string built from a const char* would stop at the first NUL.
template <std::size_t N>
std::string with_nul(const char (&text)[N]) {
    return std::string(text, N - 1);
}

class Site : public ::testing::Test {
protected:
    // The files cover a name with a space, an extension with no registered type, a folder index, a
    // file outside the web root (Data/secret.html), a FIFO, a folder with a file-like name and a
    // large file. All tests in the suite share them and one server.
    static void SetUpTestSuite() {
        root_ = new InstallRoot();
        std::string web = root_->path() + "/Data/Server/SvrRoot";
        write_file(web + "/a b.html", "spaced");
        write_file(web + "/notes.zzq", "unregistered");
        write_file(web + "/news/index.htm", "<p>news</p>");
        write_file(web + "/plain/x.html", "x");
        write_file(root_->path() + "/Data/secret.html", "secret");
        write_file(web + "/dated.html", "dated");
        write_file(web + "/empty.txt", "");
        mkfifo((web + "/pipe.html").c_str(), 0644);
        fs::create_directories(web + "/folder.d");
        std::string big;
        // Appends "0,1,2,..." until the size reaches 100000, so the file ends up slightly over
        // 100000 bytes.
        for (int i = 0; big.size() < 100000; ++i) big += std::to_string(i) + ",";
        write_file(web + "/big.txt", big);
        utimbuf t{1046962800, 1046962800};  // Thu, 06 Mar 2003 15:00:00 GMT
        // Sets both access and modification time. Last-Modified and the If-Modified-Since cases
        // then have one fixed second to compare against.
        utime((web + "/dated.html").c_str(), &t);
        // Port "0" lets the server choose a free port, which port() reads back.
        server_ = new ServerProcess(*root_, {"/r", "0", "127.0.0.1"});
        ASSERT_TRUE(server_->online()) << server_->err();
    }
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
    }
    static int port() { return server_->port(); }
    // The log files live in Data/Server, beside the web root SvrRoot.
    static std::string log(const std::string& name) { return read_file(root_->path() + "/Data/Server/" + name); }
    static InstallRoot* root_;
    static ServerProcess* server_;
};
InstallRoot* Site::root_ = nullptr;
ServerProcess* Site::server_ = nullptr;

TEST_F(Site, RootAnswersItsIndexWithTypeLengthAndDates) {
    Answer a = fetch(port(), get("/"));
    std::string index = read_file(root_->path() + "/Data/Server/SvrRoot/index.html");
    EXPECT_EQ(a.status_line, "HTTP/1.0 200 OK");
    EXPECT_EQ(a.body, index);
    EXPECT_EQ(a.header("Content-Type"), "text/html");
    EXPECT_EQ(a.header("Content-Length"), std::to_string(index.size()));
    EXPECT_EQ(a.header("Server"), "Brisklet/1.9");
    // The Date header is checked only for its shape, since its value is the current time.
    EXPECT_TRUE(std::regex_match(a.header("Date"), std::regex(R"(\w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d GMT)")));
    EXPECT_FALSE(a.header("Last-Modified").empty());
    // General, response, entity fields in their fixed order.
    ASSERT_GE(a.headers.size(), 5u);
    // Only the first three positions are fixed here. Further headers may follow in any order.
    EXPECT_EQ(a.headers[0].first, "Date");
    EXPECT_EQ(a.headers[1].first, "Server");
    EXPECT_EQ(a.headers[2].first, "Content-Length");
}

TEST_F(Site, HeadGivesTheSameHeadersWithoutBody) {
    Answer g = fetch(port(), get("/dated.html"));
    Answer h = fetch(port(), "HEAD /dated.html HTTP/1.0\r\n\r\n");
    EXPECT_EQ(h.status, 200);
    EXPECT_EQ(h.body, "");
    EXPECT_EQ(g.body, "dated");
    // "dated" is five bytes, so HEAD reports the length of the body it leaves out.
    EXPECT_EQ(h.header("Content-Length"), "5");
    EXPECT_EQ(h.header("Last-Modified"), "Thu, 06 Mar 2003 15:00:00 GMT");
    EXPECT_EQ(h.header("Content-Type"), g.header("Content-Type"));
}

TEST_F(Site, FilesAndFoldersAreFoundByTheirRules) {
    struct Case {
        const char* request;
        int status;
        const char* body;
        const char* type;
    } cases[] = {
        {"GET /a%20b.html HTTP/1.0\r\n\r\n", 200, "spaced", "text/html"},
        {"GET \"/a b.html\" HTTP/1.0\r\n\r\n", 200, "spaced", "text/html"},
        {"GET /news/ HTTP/1.0\r\n\r\n", 200, "<p>news</p>", "text/html"},
        {"GET /NEWS/INDEX.HTM HTTP/1.0\r\n\r\n", 200, "<p>news</p>", "text/html"},
        {"GET /notes.zzq HTTP/1.0\r\n\r\n", 200, "unregistered", "text/plain"},
        {"get /dated.html HTTP/1.0\r\n\r\n", 200, "dated", "text/html"},
        {"GET /dated.html HTTP/1.0 \r\n\r\n", 200, "dated", "text/html"},
        {"GET /dated.html?x=%ZZ HTTP/1.0\r\n\r\n", 200, "dated", "text/html"},
        {"GET /dated.html;param HTTP/1.0\r\n\r\n", 200, "dated", "text/html"},
    };
    // In order, the cases show that a %20 escape and a quoted path with a literal space both reach
    // "a b.html". A folder with a slash gives index.htm, and matching ignores case. An
    // unregistered extension is served as text/plain, and a lower-case method, a trailing space
    // after the version, a bad escape after "x=" in the query and a ";param" suffix are all
    // accepted.
    for (const auto& c : cases) {
        Answer a = fetch(port(), c.request);
        EXPECT_EQ(a.status, c.status) << c.request;
        EXPECT_EQ(a.body, c.body) << c.request;
        EXPECT_EQ(a.header("Content-Type"), c.type) << c.request;
    }
}

TEST_F(Site, LargeAndEmptyFilesArriveWhole) {
    // The keep-alive request is followed by a second request on the same connection. That second
    // answer is only read correctly if the first body ended exactly at its Content-Length.
    for (const char* name : {"big.txt", "empty.txt"}) {
        std::string expected = read_file(root_->path() + "/Data/Server/SvrRoot/" + name);
        Client c(port());
        c.send(std::string("GET /") + name + " HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
        Answer a = parse_answer(c.read_answer());
        EXPECT_EQ(a.status, 200) << name;
        EXPECT_EQ(a.header("Content-Length"), std::to_string(expected.size())) << name;
        EXPECT_EQ(a.body, expected) << name;
        EXPECT_EQ(a.header("Connection"), "Keep-Alive") << name;
        c.send("GET /dated.html HTTP/1.0\r\n\r\n");  // the connection is still usable
        EXPECT_EQ(parse_answer(c.read_all()).body, "dated") << name;
    }
}

TEST_F(Site, AFileOfSeveralMegabytesArrivesWholeAndTheConnectionGoesOn) {
    std::string web = root_->path() + "/Data/Server/SvrRoot";
    std::string huge;
    // Appends "0;1;2;..." until the file holds at least 3000000 bytes.
    for (int i = 0; huge.size() < 3000000; ++i) huge += std::to_string(i) + ";";
    write_file(web + "/huge.txt", huge);
    Client c(port());
    c.send("GET /huge.txt HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    Answer a = parse_answer(c.read_answer());
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.header("Content-Length"), std::to_string(huge.size()));
    // Uses EXPECT_TRUE on == rather than EXPECT_EQ, so a failure prints only the size instead of
    // megabytes of text.
    EXPECT_TRUE(a.body == huge) << a.body.size() << " bytes";
    // HEAD on the same connection shows it is still usable after the large body and reports the
    // same length.
    c.send("HEAD /huge.txt HTTP/1.0\r\n\r\n");
    Answer h = parse_answer(c.read_all());
    EXPECT_EQ(h.header("Content-Length"), std::to_string(huge.size()));
    EXPECT_EQ(h.body, "");
}

// Repeated requests may be answered from a copy kept in memory; a change of
// the file in any way is seen by the next request.
TEST_F(Site, ChangedFilesAreServedAsTheyAreNow) {
    std::string web = root_->path() + "/Data/Server/SvrRoot/changing/";
    struct Case {
        const char* name;
        const char* before;
        std::function<void(const std::string& path)> change;
        const char* after;
        // An empty string means Last-Modified is not checked for that case.
        const char* last_modified_after;  // "" when not checked
    } cases[] = {
        {"same-size.html", "first", [](const std::string& p) { write_file(p, "other"); }, "other", ""},
        {"longer.html", "short", [](const std::string& p) { write_file(p, "much longer now"); }, "much longer now", ""},
        {"emptied.html", "gone soon", [](const std::string& p) { write_file(p, ""); }, "", ""},
        {"replaced.html", "old inode",
         [](const std::string& p) {
             write_file(p + ".new", "new inode");
             fs::rename(p + ".new", p);
         },
         "new inode", ""},
        {"redated.html", "same text",
         [](const std::string& p) {
             utimbuf t{1046962800, 1046962800};
             utime(p.c_str(), &t);
         },
         "same text", "Thu, 06 Mar 2003 15:00:00 GMT"},
    };
    for (const auto& c : cases) write_file(web + c.name, c.before);
    sleep(3);  // long enough unchanged to be kept
    // Each file is fetched twice before the change, so the second fetch may be answered from the
    // kept copy.
    for (const auto& c : cases)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(fetch(port(), get(std::string("/changing/") + c.name)).body, c.before);
    // The changes are a new text of the same size, a longer text, an emptied file, a new file
    // renamed over the old name, and a changed modification time alone.
    for (const auto& c : cases) c.change(web + c.name);
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) {
            Answer a = fetch(port(), get(std::string("/changing/") + c.name));
            EXPECT_EQ(a.status, 200) << c.name;
            EXPECT_EQ(a.body, c.after) << c.name;
            EXPECT_EQ(a.header("Content-Length"), std::to_string(std::string(c.after).size())) << c.name;
            // Tests only the first character, so "" skips the check.
            if (*c.last_modified_after) EXPECT_EQ(a.header("Last-Modified"), c.last_modified_after) << c.name;
        }
    }
    // Removing a file that was kept gives a 404 on the next request.
    fs::remove(web + "emptied.html");
    EXPECT_EQ(fetch(port(), get("/changing/emptied.html")).status, 404);
}

TEST_F(Site, OnlyRegularFilesAreServed) {
    // The FIFO and the folder both give 404. Unlike /news below, /folder.d without a slash is not
    // redirected.
    for (const char* target : {"/pipe.html", "/folder.d"}) {
        Answer a = fetch(port(), get(target));
        EXPECT_EQ(a.status, 404) << target;
    }
    EXPECT_EQ(fetch(port(), get("/index.html")).status, 200);
}

TEST_F(Site, FolderWithoutSlashIsRedirected) {
    // The query is dropped from the Location, which only adds the slash.
    Answer a = fetch(port(), get("/news?x=1"));
    EXPECT_EQ(a.status_line, "HTTP/1.0 302 Moved Temporarily");
    EXPECT_EQ(a.header("Location"), "/news/");
    EXPECT_EQ(a.body, "<HTML><TITLE>302 Moved Temporarily</TITLE><BODY><H1>Moved Temporarily</H1></BODY></HTML>");
}

TEST_F(Site, MissingFileIsA404PageWithAnErrorLogLine) {
    Answer a = fetch(port(), "GET /missing.html HTTP/1.0\r\nUser-Agent: probe/1\r\n\r\n");
    EXPECT_EQ(a.status_line, "HTTP/1.0 404 Not Found");
    EXPECT_EQ(a.body, "<HTML><TITLE>404 Not Found</TITLE><BODY><H1>Not Found</H1></BODY></HTML>");
    EXPECT_EQ(a.header("Content-Type"), "text/html");
    EXPECT_EQ(a.header("Content-Length"), std::to_string(a.body.size()));
    std::string errors = log("error_log");
    // An error log line holds a bracketed local time with its zone offset, the full file path
    // under the web root, the client and the system's reason text, and ends in CR LF.
    EXPECT_TRUE(std::regex_search(
        errors, std::regex(R"(\[\d\d \w{3} \d{4}:\d\d:\d\d:\d\d [+-]\d{4}\] access to \S*/Data/Server/SvrRoot/)"
                           R"(missing\.html failed for \S+, reason: No such file or directory\r\n)")))
        << errors;
    std::string access = log("access_log");
    // A failed request is logged with its status and reason between percent signs, and with "-"
    // where a size would go.
    EXPECT_TRUE(std::regex_search(access, std::regex(R"(\^\S+\^ - \[[^\]]+\] "GET /missing\.html HTTP/1\.0" )"
                                                     R"(%404 \(Not Found\)% -\r\n)")))
        << access;
}

TEST_F(Site, ForbiddenAndBadRequestsGetTheirErrorPages) {
    struct Case {
        std::string request;
        int status;
    } cases[] = {
        {"GET /dated.html\r\n\r\n", 400},                   // no version
        {"GET /dated.html HTTP/1.0 extra\r\n\r\n", 400},    // a fourth word
        {"GET  /dated.html HTTP/1.0\r\n\r\n", 400},         // two spaces
        {"GET /dated.html http/1.0\r\n\r\n", 400},
        {"GET /dated.html HTTP/1.x\r\n\r\n", 400},
        {"GET /dated.html HTTP/1.0\r\nAb\r\n\r\n", 400},    // a three-character header line
        {"GET \"/dated.html HTTP/1.0\r\n\r\n", 400},        // open quote
        {"GET /dated.html?%ZZ HTTP/1.0\r\n\r\n", 400},
        {"GET /dat%G1ed.html HTTP/1.0\r\n\r\n", 400},
        {"GET /dated.html# HTTP/1.0\r\n\r\n", 400},
        {std::string("GET /dat\x01" "ed.html HTTP/1.0\r\n\r\n"), 400},
        {with_nul("GET /da\0ted.html HTTP/1.0\r\n\r\n"), 400},
        {"PUT /dated.html HTTP/1.0\r\n\r\n", 403},
        {"DELETE /dated.html HTTP/1.0\r\n\r\n", 403},
        {"GET dated.html HTTP/1.0\r\n\r\n", 403},
        {"GET /a/../dated.html HTTP/1.0\r\n\r\n", 403},
        {"GET /c:/x.html HTTP/1.0\r\n\r\n", 403},
        {"GET //dated.html HTTP/1.0\r\n\r\n", 403},
        {"GET /news\\index.htm HTTP/1.0\r\n\r\n", 403},
    };
    // The expected page text is picked from the status. 400 cases are malformed request lines,
    // headers or escapes. 403 cases are methods other than GET and HEAD, relative paths, "..",
    // drive letters, double slashes and backslashes.
    for (const auto& c : cases) {
        Answer a = fetch(port(), c.request);
        EXPECT_EQ(a.status, c.status) << c.request;
        std::string text = c.status == 400 ? "Bad Request" : "Forbidden";
        EXPECT_EQ(a.body, "<HTML><TITLE>" + std::to_string(c.status) + " " + text + "</TITLE><BODY><H1>" + text +
                              "</H1></BODY></HTML>")
            << c.request;
    }
}

TEST_F(Site, NoRequestReachesAFileOutsideTheWebRoot) {
    const char* paths[] = {
        "/../secret.html", "/%2e%2e/secret.html", "/%2E%2E%2Fsecret.html", "/..%2fsecret.html",
        "/%2e%2e%5csecret.html", "/news/%2e%2e/%2e%2e/secret.html", "/%5c..%5csecret.html",
        "/news/..%5c..%5csecret.html", "/%2f%2e%2e/secret.html", "/%2F%2Fetc/passwd", "/%00../secret.html",
        "/secret.html%00.txt", "/cgi-bin/../../secret.html", "/c%3a/secret.html", "/news/.%2e/.%2e/secret.html",
    };
    // Each form of "..", slash, backslash, drive letter or NUL, plain or percent-encoded, must be
    // refused or not found. No body may hold the secret file's text.
    for (const char* p : paths) {
        Answer a = fetch(port(), get(p));
        EXPECT_TRUE(a.status == 400 || a.status == 403 || a.status == 404) << p << " " << a.status_line;
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << p;
    }
    EXPECT_EQ(fetch(port(), get("/index.html")).status, 200);  // still serving
}

TEST_F(Site, IfModifiedSinceAnswers304OnlyForTheSameSecond) {
    struct Case {
        const char* since;
        int status;
    } cases[] = {
        {"Thu, 06 Mar 2003 15:00:00 GMT", 304},
        {"Thursday, 06-Mar-03 15:00:00 GMT", 304},  // the older date form
        {"Thu, 06 Mar 2003 15:00:01 GMT", 200},
        {"Thu, 06 Mar 2003 14:59:59 GMT", 200},
        {"yesterday", 200},
    };
    // Only the file's exact second, in either date form, gives 304. One second later or earlier,
    // or a date that does not parse, sends the whole file.
    for (const auto& c : cases) {
        Answer a = fetch(port(), std::string("GET /dated.html HTTP/1.0\r\nIf-Modified-Since: ") + c.since + "\r\n\r\n");
        EXPECT_EQ(a.status, c.status) << c.since;
        if (c.status == 304)
            EXPECT_EQ(a.body, "<HTML><TITLE>304 Not Modified</TITLE><BODY><H1>Not Modified</H1></BODY></HTML>");
        else
            EXPECT_EQ(a.body, "dated");
    }
}

TEST_F(Site, KeepAliveServesSeveralRequestsAndAnErrorPageCloses) {
    Client c(port());
    // The Connection value is matched without regard to case, "keep-alive" and "KEEP-ALIVE" alike,
    // and the answer spells it "Keep-Alive".
    c.send("GET /dated.html HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
    Answer first = parse_answer(c.read_answer());
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.header("Connection"), "Keep-Alive");
    EXPECT_EQ(first.body, "dated");
    c.send("GET /a%20b.html HTTP/1.0\r\nConnection: KEEP-ALIVE\r\n\r\n");
    EXPECT_EQ(parse_answer(c.read_answer()).body, "spaced");
    c.send("GET /missing.html HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    Answer missing = parse_answer(c.read_answer());
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.has("Connection"));
    // After the 404, the answer carries no Connection header and the server closes the connection.
    EXPECT_TRUE(c.closed_by_server(3000));

    // Without a space after the colon the header is not recognised.
    Client d(port());
    d.send("GET /dated.html HTTP/1.0\r\nConnection:keep-alive\r\n\r\n");
    EXPECT_EQ(parse_answer(d.read_all()).body, "dated");
}

TEST_F(Site, LogLinesOfEveryKind) {
    fetch(port(), "GET /dated.html HTTP/1.0\r\nReferer: http://intranet/start\r\nUser-Agent: Probe Browser 7\r\n\r\n");
    fetch(port(), "HEAD /dated.html HTTP/1.0\r\n\r\n");
    { Client silent(port()); }  // opens and closes without a word
    // The lines are written before the answer is sent; give the last connection a moment.
    std::string access;
    // Polls the access log up to 50 times at 20 ms, about one second, until the silent
    // connection's 400 line appears. Either an empty or a single-space request text ends the wait.
    for (int i = 0; i < 50 && access.find("\"\" %400") == std::string::npos && access.find("\" \" %400") == std::string::npos; ++i) {
        usleep(20000);
        access = log("access_log");
    }
    // A successful request is logged with status and byte count, 200 5, where failures use the
    // %status (reason)% form.
    EXPECT_TRUE(std::regex_search(access, std::regex(R"(\^\S+\^ - \[\d\d \w{3} \d{4}:\d\d:\d\d:\d\d [+-]\d{4}\] )"
                                                     R"("GET /dated\.html HTTP/1\.0" 200 5\r\n)")))
        << access;
    EXPECT_TRUE(std::regex_search(access, std::regex(R"("HEAD /dated\.html HTTP/1\.0" 200 5\r\n)")));
    // The connection that sent nothing is logged as a 400 with " " as its request text.
    EXPECT_TRUE(std::regex_search(access, std::regex(R"(\^\S+\^ - \[[^\]]+\] " " %400 \(Bad Request\)% -\r\n)")))
        << access;
    EXPECT_NE(log("referer_log").find("http://intranet/start -> /dated.html\r\n"), std::string::npos);
    std::string agents = log("agent_log");
    EXPECT_NE(agents.find("Probe Browser 7\r\n"), std::string::npos);
    // The HEAD request had no User-Agent, so it wrote an empty agent line, seen as two CR LF pairs
    // in a row.
    EXPECT_NE(agents.find("\r\n\r\n"), std::string::npos);  // the HEAD request had no User-Agent
    // The HEAD request had no Referer and must not add a line made of only "-> /dated.html" after
    // the first one.
    EXPECT_EQ(log("referer_log").find("-> /dated.html\r\n-> "), std::string::npos);
}

// Two start failures: a missing index.html, and a port already held by another server. In both,
// the process exits with 1 and reports the failure on standard error.
TEST(ServerStart, FailuresAreReportedAndTheHostEnds) {
    {
        InstallRoot root;
        fs::remove(root.path() + "/Data/Server/SvrRoot/index.html");
        ServerProcess server(root, {"/r", "0", "127.0.0.1"});
        EXPECT_FALSE(server.online());
        EXPECT_EQ(server.wait_exit(), 1);
        EXPECT_NE(server.err().find("Unable to Start Vuriruri Server"), std::string::npos);
        EXPECT_NE(server.err().find("/Data/Server/SvrRoot/index.html\" failed\r\nReason: \"No such file or "
                                    "directory\"\r\n\r\nBrisklet/1.9 service failed to start"),
                  std::string::npos)
            << server.err();
        // Even a failed start ends with the Offline state line in the output.
        EXPECT_NE(server.err().find("Server state: Offline"), std::string::npos);
    }
    {
        // Two separate install roots, so the second server's only conflict is the port.
        InstallRoot a, b;
        ServerProcess first(a, {"/r", "0", "127.0.0.1"});
        ASSERT_TRUE(first.online());
        std::string port = std::to_string(first.port());
        ServerProcess second(b, {"/r", port, "127.0.0.1"});
        EXPECT_FALSE(second.online());
        EXPECT_EQ(second.wait_exit(), 1);
        EXPECT_NE(second.err().find("There was an error binding to the PORT"), std::string::npos);
        EXPECT_NE(second.err().find("Unable to bind to Port: " + port + " while attempting to start server."),
                  std::string::npos);
    }
}

TEST(ServerStart, PortComesFromTheSettingsAndStopReleasesIt) {
    InstallRoot root;
    // A free port: bind one, note it, let it go.
    int port;
    {
        InstallRoot probe;
        // A free port is found by starting a server on port 0 and stopping it again.
        ServerProcess s(probe, {"/r", "0", "127.0.0.1"});
        ASSERT_TRUE(s.online());
        port = s.port();
        EXPECT_EQ(s.stop(), 0);
    }
    // The port goes into the settings file and the command line gives none, so the port the server
    // uses can only come from the settings.
    write_file(root.ini("server_config.dat"), settings_bytes({{"Port", std::to_string(port)}}));
    for (int round = 0; round < 2; ++round) {  // the port is free again after a clean stop
        ServerProcess s(root, {"--headless", "/r"});
        ASSERT_TRUE(s.online()) << s.err();
        EXPECT_EQ(s.port(), port);
        EXPECT_EQ(fetch(port, get("/")).status, 200);
        EXPECT_EQ(s.stop(), 0);
        // A clean stop prints Stopping and then Offline on consecutive lines.
        EXPECT_NE(s.err().find("Server state: Stopping\nServer state: Offline"), std::string::npos) << s.err();
    }
}

TEST(CommandLine, PositionalArgumentsAfterOptions) {
    struct Case {
        std::vector<std::string> args;
        bool run_now;
        int port;
        std::uint32_t address;  // host order
    } cases[] = {
        {{"/r", "8080", "127.0.0.1"}, true, 8080, 0x7F000001},
        {{"--headless", "/r", "--x=1", "8080"}, true, 8080, 0},
        {{"x", "8080"}, false, 8080, 0},
        {{"/r", "80a"}, true, -1, 0},
        {{"/r", "1234567890"}, true, -1, 0},
        {{"/r", "99999"}, true, -1, 0},
        {{"/r", "80", "256.0.0.1"}, true, 80, 0},
        {{"/r", "80", "1.2.3"}, true, 80, 0},
        {{"/r", "80", "1.2.3.4.5"}, true, 80, 0},
        {{"/r", "80", "01.002.3.4"}, true, 80, 0x01020304},
        {{"/r", "80", "1.2.3.0004"}, true, 80, 0},
        {{}, false, -1, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage = c.args;
        // argv[0] is a placeholder program name. The char pointers point into storage, which must
        // outlive the parse.
        std::vector<char*> argv{const_cast<char*>("quorl_p1_v1")};
        for (auto& a : storage) argv.push_back(a.data());
        vv::CommandLine cl = vv::parse_command_line(static_cast<int>(argv.size()), argv.data());
        std::string label = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(cl.run_now, c.run_now) << label;
        EXPECT_EQ(cl.options.port_override, c.port) << label;
        // The options hold the address in network order, so ntohl converts it to host order before
        // the comparison.
        EXPECT_EQ(ntohl(cl.options.address), c.address) << label;
    }
}

} // namespace
