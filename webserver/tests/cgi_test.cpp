// CGI programs run by the server over loopback: the environment block,
// request bodies, output parsing and the failure answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv::test;

namespace {

class Cgi : public ::testing::Test {
protected:
    // Builds one install root and one server that every test in the suite shares. Each program
    // name is a copy of the same probe, which picks its behaviour from the name it runs under.
    static void SetUpTestSuite() {
        root_ = new InstallRoot();
        for (const char* name : {"env.exe", "echo.exe", "status.exe", "redirect.exe", "stderr.exe", "nohead.exe", "spaced.exe"})
            fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root_->cgi_bin() + "/" + name);
        // tools/env.exe puts a program one folder below cgi-bin for the extra-path test.
        fs::create_directories(root_->cgi_bin() + "/tools");
        fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root_->cgi_bin() + "/tools/env.exe");
        // A folder whose default document is a program.
        fs::create_directories(root_->cgi_bin() + "/app");
        // app/index.exe in cgi-bin, together with an empty app folder under the web root, lets
        // "/app/" be answered by running that program as the folder's default document.
        fs::copy_file(VV_PROGRAM_VV_CGI_PROBE, root_->cgi_bin() + "/app/index.exe");
        fs::create_directories(root_->path() + "/Data/Server/SvrRoot/app");
        // Port "0" lets the server choose a free port, which port() reads back. That is why
        // SERVER_PORT is compared with port() and not with a fixed number.
        server_ = new ServerProcess(*root_, {"/r", "0", "127.0.0.1"});
        ASSERT_TRUE(server_->online()) << server_->err();
    }
    // Deletes the server before the install root it runs from, the reverse of the order they were
    // created.
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
    }
    // Only the first "=" splits a line, so "QUERY_STRING=m=3&y=2003" keeps "m=3&y=2003" as its
    // value. A line with no "=", such as "REMOTE_HOST missing", is stored under its whole text
    // with the value "(missing)". A lookup of REMOTE_HOST then yields the map's default "", which
    // is what the check below catches.
    static std::map<std::string, std::string> variables(const std::string& body) {
        std::map<std::string, std::string> vars;
        std::istringstream in(body);
        std::string line;
        while (std::getline(in, line)) {
            std::size_t eq = line.find('=');
            vars[line.substr(0, eq)] = eq == std::string::npos ? "(missing)" : line.substr(eq + 1);
        }
        return vars;
    }
    static int port() { return server_->port(); }
    static InstallRoot* root_;
    static ServerProcess* server_;
};
InstallRoot* Cgi::root_ = nullptr;
ServerProcess* Cgi::server_ = nullptr;

TEST_F(Cgi, EnvironmentBlockVariableByVariable) {
    // Sends one request header for each HTTP_ variable the probe prints, so every value can be
    // compared with what was sent.
    Answer a = fetch(port(), "GET /cgi-bin/env.exe?m=3&y=2003 HTTP/1.0\r\nAccept: text/html\r\n"
                             "Accept-Charset: windows-1252\r\nAccept-Encoding: identity\r\nAccept-Language: de\r\n"
                             "From: a@b.c\r\nHost: intranet\r\nReferer: http://intranet/\r\nUser-Agent: Probe 1\r\n"
                             "Cookie: k=v\r\n\r\n");
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.header("Content-Type"), "text/plain");
    EXPECT_EQ(a.header("Content-Length"), std::to_string(a.body.size()));
    auto v = variables(a.body);
    // getcwd reports a path with symbolic links resolved, so cwd is compared with the canonical
    // cgi-bin path.
    std::string cgi_bin = fs::canonical(root_->cgi_bin()).string();
    std::map<std::string, std::string> expected = {
        {"PATH_INFO", ""}, {"PATH_TRANSLATED", ""}, {"REMOTE_ADDR", "127.0.0.1"},
        {"GATEWAY_INTERFACE", "CGI/1.1"}, {"SCRIPT_NAME", "/cgi-bin/env.exe"}, {"REQUEST_METHOD", "GET"},
        {"HTTP_ACCEPT", "text/html"}, {"HTTP_ACCEPT_CHARSET", "windows-1252"},
        {"HTTP_ACCEPT_ENCODING", "identity"}, {"HTTP_ACCEPT_LANGUAGE", "de"}, {"HTTP_FROM", "a@b.c"},
        {"HTTP_HOST", "intranet"}, {"HTTP_REFERER", "http://intranet/"}, {"HTTP_USER_AGENT", "Probe 1"},
        {"HTTP_COOKIE", "k=v"}, {"QUERY_STRING", "m=3&y=2003"}, {"SERVER_SOFTWARE", "Brisklet/1.9"},
        {"SERVER_NAME", "Varnholt S.R.L."}, {"SERVER_PROTOCOL", "HTTP/1.0"},
        {"SERVER_PORT", std::to_string(port())}, {"CONTENT_TYPE", ""}, {"CONTENT_LENGTH", "0"},
        {"USER_NAME", ""}, {"USER_PASSWORD", ""}, {"AUTH_TYPE", ""}, {"cwd", cgi_bin}, {"argc", "1"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(v[name], value) << name;
    // REMOTE_HOST only has to be present and non-empty. Its exact form is not checked.
    EXPECT_FALSE(v["REMOTE_HOST"].empty());
    EXPECT_NE(v["REMOTE_HOST"], "(missing)");
}

TEST_F(Cgi, ExtraPathIndexArgumentAndDefaultProgram) {
    // The part after env.exe becomes PATH_INFO, and PATH_TRANSLATED maps it under the web root.
    // The query without "=" stays encoded in QUERY_STRING but arrives decoded as arg1, "word two".
    auto v = variables(fetch(port(), get("/cgi-bin/tools/env.exe/extra/part?word%20two")).body);
    EXPECT_EQ(v["PATH_INFO"], "/extra/part");
    EXPECT_EQ(v["PATH_TRANSLATED"], fs::canonical(root_->path()).string() + "/Data/Server/SvrRoot/extra/part");
    EXPECT_EQ(v["SCRIPT_NAME"], "/cgi-bin/tools/env.exe/extra/part");
    EXPECT_EQ(v["QUERY_STRING"], "word%20two");
    EXPECT_EQ(v["arg1"], "word two");
    EXPECT_EQ(v["cwd"], fs::canonical(root_->cgi_bin() + "/tools").string());

    auto d = variables(fetch(port(), get("/app/")).body);
    EXPECT_EQ(d["SCRIPT_NAME"], "/app/");
    EXPECT_EQ(d["cwd"], fs::canonical(root_->cgi_bin() + "/app").string());
    // An upper-case folder and program name still run the program.
    EXPECT_EQ(fetch(port(), get("/CGI-BIN/ENV.EXE")).status, 200);
}

TEST_F(Cgi, PostBodyReachesTheProgramCutToContentLength) {
    // The six bytes are built with an explicit length so the NUL, CR LF and 0xff all reach the
    // program.
    std::string binary("a\0b\r\n\xff", 6);
    struct Case {
        std::string head;
        std::string sent;
        std::string expected;
    } cases[] = {
        {"Content-Length: 10\r\n", "0123456789ABCDEFGHIJKLMNO", "0123456789"},
        {"Content-Length: 6\r\n", binary, binary},
        {"Content-Length: 10 \r\n", "0123456789", ""},  // not all digits: no body
        {"", "ignored", ""},
    };
    // Bytes beyond Content-Length are dropped (25 sent, 10 echoed). A length with a trailing
    // space, or no Content-Length at all, gives an empty body.
    for (const auto& c : cases) {
        Answer a = fetch(port(), "POST /cgi-bin/echo.exe HTTP/1.0\r\nContent-Type: text/plain\r\n" + c.head + "\r\n" + c.sent);
        EXPECT_EQ(a.status, 200) << c.head;
        EXPECT_EQ(a.body, c.expected) << c.head;
    }
    // A large body goes in while the program writes it back.
    std::string big(3 * 1024 * 1024, 'x');
    // 3 * 1024 * 1024 = 3145728 bytes. Only the size is compared.
    Answer a = fetch(port(), "POST /cgi-bin/echo.exe HTTP/1.0\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big);
    EXPECT_EQ(a.body.size(), big.size());
}

TEST_F(Cgi, ProgramOutputDecidesTheAnswer) {
    // The program's Status line becomes the status line word for word, reason text included.
    // Although keep-alive was asked for, the answer carries no Connection header.
    Answer s = fetch(port(), "GET /cgi-bin/status.exe HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n");
    EXPECT_EQ(s.status_line, "HTTP/1.0 404 Gone away");
    EXPECT_EQ(s.body, "<p>custom</p>");
    EXPECT_FALSE(s.has("Connection"));  // closed after an error status

    // The line with a leading space is not taken as a header, yet the answer is still a 200 with
    // the body after the blank line.
    Answer spaced = fetch(port(), get("/cgi-bin/spaced.exe"));  // a header line that starts with a space is ignored
    EXPECT_EQ(spaced.status, 200);
    EXPECT_EQ(spaced.body, "spaced");

    // A Location header from the program turns the answer into a 302 carrying the server's own
    // page. The program's "not sent" body is replaced.
    Answer r = fetch(port(), get("/cgi-bin/redirect.exe"));
    EXPECT_EQ(r.status_line, "HTTP/1.0 302 Moved Temporarily");
    EXPECT_EQ(r.header("Location"), "http://example.com/elsewhere");
    EXPECT_EQ(r.body, "<HTML><TITLE>302 Moved Temporarily</TITLE><BODY><H1>Moved Temporarily</H1></BODY></HTML>");
}

TEST_F(Cgi, FailuresAre500PagesWithTheirText) {
    struct Case {
        const char* target;
        const char* heading;
    } cases[] = {
        {"/cgi-bin/stderr.exe", "Internal Server Error: the &lt;database&gt; is gone"},
        {"/cgi-bin/nohead.exe", "CGI script /cgi-bin/nohead.exe returned nothing"},
        {"/cgi-bin/missing.exe", "Internal Server Error: No such file or directory"},
        {"/cgi-bin/tools/", "Internal Server Error: Is a directory"},
    };
    // Every failure uses the same page frame and differs only in its heading. The cases are stderr
    // output (HTML-escaped), output without the end of the header block, a missing program, and a
    // folder named as a program.
    for (const auto& c : cases) {
        Answer a = fetch(port(), get(c.target));
        EXPECT_EQ(a.status_line, "HTTP/1.0 500 Internal Server Error") << c.target;
        EXPECT_EQ(a.body, std::string("<HTML><TITLE>500 Internal Server Error</TITLE><BODY><H1>") + c.heading +
                              "</H1></BODY></HTML>")
            << c.target;
    }
}

// This test has its own root and server because cgi-bin is removed before the start. The server
// still comes online, and the missing folder shows up only when a request runs a program.
TEST(CgiFolder, MissingCgiBinIsA500) {
    InstallRoot root;
    fs::remove_all(root.cgi_bin());
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online());
    Answer a = fetch(server.port(), get("/cgi-bin/env.exe"));
    EXPECT_EQ(a.status, 500);
    EXPECT_NE(a.body.find("<H1>Internal Server Error: No such file or directory</H1>"), std::string::npos);
}

} // namespace
