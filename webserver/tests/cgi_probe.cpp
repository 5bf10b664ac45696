// A CGI program for the server tests. What it does depends on the name it is
// started under (the tests copy it as env.exe, echo.exe, ...).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
// Keeps the base name up to its first dot, so "/srv/cgi-bin/tools/env.exe" gives "env". With no
// slash, find_last_of returns npos and npos + 1 wraps to 0, so the whole name is kept. With no
// dot, the whole base name is kept.
std::string mode_of(const char* argv0) {
    std::string name = argv0;
    name = name.substr(name.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}
// These are the variables the env and index modes print, one line each and in this order. The
// tests parse that output back by name.
const char* const kVariables[] = {
    "PATH_INFO", "PATH_TRANSLATED", "REMOTE_HOST", "REMOTE_ADDR", "GATEWAY_INTERFACE", "SCRIPT_NAME",
    "REQUEST_METHOD", "HTTP_ACCEPT", "HTTP_ACCEPT_CHARSET", "HTTP_ACCEPT_ENCODING", "HTTP_ACCEPT_LANGUAGE",
    "HTTP_FROM", "HTTP_HOST", "HTTP_REFERER", "HTTP_USER_AGENT", "HTTP_COOKIE", "QUERY_STRING",
    "SERVER_SOFTWARE", "SERVER_NAME", "SERVER_PROTOCOL", "SERVER_PORT", "CONTENT_TYPE", "CONTENT_LENGTH",
    "USER_NAME", "USER_PASSWORD", "AUTH_TYPE"};
} // namespace

int main(int argc, char** argv) {
    std::string mode = mode_of(argv[0]);
    std::ios::sync_with_stdio(false);
    if (mode == "env" || mode == "index") {
        std::cout << "Content-Type: text/plain\r\n\r\n";
        for (const char* v : kVariables) {
            const char* value = std::getenv(v);
            // An unset variable prints as "NAME missing" with no "=". A reader that splits at "="
            // can then tell it from a variable set to an empty string.
            std::cout << v << (value ? "=" + std::string(value) : std::string(" missing")) << "\n";
        }
        char cwd[4096];
        // The tests use the working directory to see which folder the server started the program
        // in. If getcwd fails, an empty value is printed.
        std::cout << "cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "") << "\n";
        std::cout << "argc=" << argc << "\n";
        for (int i = 1; i < argc; ++i) std::cout << "arg" << i << "=" << argv[i] << "\n";
    } else if (mode == "echo") {
        // Reads standard input to end of file. The echo is written only after the server closes
        // the program's input.
        std::string body((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        std::cout << "Content-Type: application/octet-stream\r\n\r\n" << body;
    } else if (mode == "status") {
        std::cout << "Status: 404 Gone away\r\nContent-Type: text/html\r\n\r\n<p>custom</p>";
    } else if (mode == "redirect") {
        std::cout << "Location: http://example.com/elsewhere\r\nContent-Type: text/html\r\n\r\nnot sent";
    } else if (mode == "stderr") {
        // Writes only to standard error and nothing to standard output. The angle brackets let the
        // tests check how the server escapes this text in its error page.
        std::cerr << "the <database> is gone";
    } else if (mode == "spaced") {
        std::cout << " Content-Type: text/html\r\n\r\nspaced";
    } else if (mode == "nohead") {
        // Writes a header line but not the blank line that ends the header block, and no body.
        std::cout << "Content-Type: text/html\r\n";
    } else if (mode == "local") {
        // A local Location: the query names where, relative to the program's folder.
        char cwd[4096];
        std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
        const char* q = std::getenv("QUERY_STRING");
        std::string where = q ? q : "";
        std::string up;  // far enough up to leave any web root
        for (int i = 0; i < 30; ++i) up += "/..";
        // "inside" points one folder above the working directory and "link" at a file beside it.
        // Any other query, or none, points at a path that climbs out through the "/.." steps to a
        // file under /etc.
        std::string location = where == "inside" ? here + "/../index.html"
                               : where == "link" ? here + "/../outside.txt"
                                                 : here + up + "/etc/hostname";
        std::cout << "Location: " << location << "\r\nContent-Type: text/html\r\n\r\n";
    } else if (mode == "sleeper") {
        // Writes its process id to sleeper.pid in the working directory and then waits in pause.
        // After a caught signal the loop waits again, so only a signal that ends the process stops
        // it.
        std::ofstream("sleeper.pid") << getpid();
        for (;;) pause();
    }
    // An unknown mode name reaches this line with nothing written.
    return 0;
}
