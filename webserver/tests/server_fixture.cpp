#include "webserver/tests/server_fixture.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <latch>
#include <memory>
#include <thread>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace vv::test {

namespace {
// Uses the steady clock, so deadlines do not move when the wall clock is changed.
long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

ServerProcess::ServerProcess(const InstallRoot& root, std::vector<std::string> args,
                             const std::function<void()>& in_child)
    : ServerProcess(root, std::move(args), VV_PROGRAM_VV_HEADLESS_HOST, in_child) {}

ServerProcess::ServerProcess(const InstallRoot& root, std::vector<std::string> args, const std::string& program,
                             const std::function<void()>& in_child) {
    // The program always runs as quorl_p1_v1 inside the root. overwrite_existing lets a second
    // ServerProcess use the same root.
    std::string host = root.path() + "/quorl_p1_v1";
    fs::copy_file(program, host, fs::copy_options::overwrite_existing);
    int err[2];
    if (pipe(err) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    // Child: stderr goes to the pipe and both original ends are closed. in_child then runs before
    // exec, so environment, limits or capabilities it sets affect only the server. _exit(127) ends
    // a failed exec without running the test process's cleanup.
    if (pid_ == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        if (in_child) in_child();
        std::vector<char*> argv{host.data(), const_cast<char*>("--headless")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(host.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close the write end, or the pipe never reaches end of file and wait_exit
    // would wait its full 15 s.
    close(err[1]);
    err_fd_ = err[0];
    read_err_until("Server state: Online", 10000);
    std::size_t at = err_.find("Online (port ");
    // 13 is the length of "Online (port ", so atoi reads the digits up to ")"; "Online (port
    // 40123)" gives 40123.
    if (at != std::string::npos) port_ = std::atoi(err_.c_str() + at + 13);
}

// Stops a still-running server, so a failing test does not leave it behind.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
    if (err_fd_ >= 0) close(err_fd_);
}

// All stderr is kept in err_, and the marker may appear anywhere in it. Polling in 100 ms slices
// checks the deadline at least that often; end of file or a read error ends the wait at once.
void ServerProcess::read_err_until(const std::string& marker, int timeout_ms) {
    long long end = now_ms() + timeout_ms;
    char buf[4096];
    while (err_.find(marker) == std::string::npos && now_ms() < end) {
        pollfd p{err_fd_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(err_fd_, buf, sizeof buf);
        if (n <= 0) break;
        err_.append(buf, static_cast<std::size_t>(n));
    }
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    return wait_exit();
}

int ServerProcess::wait_exit() {
    if (pid_ <= 0) return -1;
    // The marker never appears, so this reads until the server's stderr closes or 15 s pass, which
    // also keeps the pipe drained. waitpid itself has no timeout. pid_ = -1 makes later calls
    // return -1, and death by a signal also gives -1.
    read_err_until("\x01never", 15000);  // until the pipe closes
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Client::Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect throws with the errno text; a failed socket() surfaces here as a failed
    // connect.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        throw std::runtime_error(std::string("connect: ") + strerror(errno));
}

Client::~Client() {
    if (fd_ >= 0) close(fd_);
}

void Client::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a connection the server has closed fail with an error
        // instead of raising SIGPIPE in the test process. Partial sends are continued from where
        // they stopped.
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early; the answer tells
        done += static_cast<std::size_t>(n);
    }
}

// Starts with any bytes read_answer left behind, then reads until the peer closes, an error
// occurs, or the timeout passes. On a kept-alive connection it therefore returns only at the
// timeout.
std::string Client::read_all(int timeout_ms) {
    std::string out = std::move(pending_);
    pending_.clear();
    long long end = now_ms() + timeout_ms;
    char buf[65536];
    while (now_ms() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Returns exactly one answer: the head up to the blank line plus Content-Length bytes, with a
// missing header counting as 0. For example, a head ending at head_end = 96 with a length of 5
// gives total = 105. Later bytes stay in pending_. On timeout or close, whatever is buffered is
// returned, possibly a partial answer.
std::string Client::read_answer(int timeout_ms) {
    long long end = now_ms() + timeout_ms;
    char buf[65536];
    std::string& in = pending_;
    for (;;) {
        std::size_t head_end = in.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            Answer a = parse_answer(in.substr(0, head_end + 4));
            std::size_t total = head_end + 4 + static_cast<std::size_t>(std::atoll(a.header("Content-Length").c_str()));
            if (in.size() >= total) {
                std::string one = in.substr(0, total);
                in.erase(0, total);
                return one;
            }
        }
        if (now_ms() >= end) return std::exchange(in, std::string());
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return std::exchange(in, std::string());
        in.append(buf, static_cast<std::size_t>(n));
    }
}

// True on end of file or a receive error. Data that still arrives is discarded and the wait goes
// on; false if the connection is still open at the deadline.
bool Client::closed_by_server(int timeout_ms) {
    long long end = now_ms() + timeout_ms;
    char buf[4096];
    while (now_ms() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return true;
    }
    return false;
}

// Returns the first exact, case-sensitive match, or "" when there is none. has() tells an empty
// value from a missing header.
std::string Answer::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (k == name) return v;
    return "";
}

bool Answer::has(const std::string& name) const {
    for (const auto& h : headers)
        if (h.first == name) return true;
    return false;
}

// Without a blank line the whole input is treated as head and the body stays empty. The status is
// the number at offset 9, so "HTTP/1.0 200 OK" gives 200, but only when the line has at least 12
// characters. Header lines need ": " exactly; any other line is skipped.
Answer parse_answer(const std::string& raw) {
    Answer a;
    std::size_t head_end = raw.find("\r\n\r\n");
    std::string head = raw.substr(0, head_end);
    if (head_end != std::string::npos) a.body = raw.substr(head_end + 4);
    std::size_t pos = 0;
    bool first = true;
    // `<=` lets a last line without CRLF still be parsed; pos = eol + 2 then passes head.size()
    // and ends the loop.
    while (pos <= head.size()) {
        std::size_t eol = head.find("\r\n", pos);
        if (eol == std::string::npos) eol = head.size();
        std::string line = head.substr(pos, eol - pos);
        if (first) {
            a.status_line = line;
            if (line.size() >= 12) a.status = std::atoi(line.c_str() + 9);
            first = false;
        } else if (std::size_t colon = line.find(": "); colon != std::string::npos) {
            a.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
        pos = eol + 2;
    }
    return a;
}

// Uses a new connection per request and reads until the server closes, which fits HTTP/1.0 answers
// without keep-alive.
Answer fetch(int port, const std::string& request) {
    Client c(port);
    c.send(request);
    return parse_answer(c.read_all());
}

std::string get(const std::string& target) { return "GET " + target + " HTTP/1.0\r\n\r\n"; }

// All connections are opened before any thread starts, and the latch holds every thread until all
// have arrived, so the requests go out together. Each answer may take up to 120 s and is stored in
// request order.
std::vector<Answer> send_at_once(int port, const std::vector<std::string>& requests) {
    std::vector<std::unique_ptr<Client>> clients;
    for (std::size_t i = 0; i < requests.size(); ++i) clients.push_back(std::make_unique<Client>(port));
    std::vector<Answer> answers(requests.size());
    std::latch go(static_cast<std::ptrdiff_t>(requests.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < requests.size(); ++i)
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            clients[i]->send(requests[i]);
            answers[i] = parse_answer(clients[i]->read_all(120000));
        });
    for (auto& t : threads) t.join();
    return answers;
}

std::string post(const std::string& target, const std::string& body) {
    return "POST " + target + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Builds fields named frm_<prefix> followed by dated, datem, datey, timeh and timem. The month is
// sent one lower and the hour one higher, so m = 1 is sent as 0 and h = 0 as 1.
std::string form_when(const std::string& prefix, int y, int m, int d, int h, int mi) {
    auto s = [](int v) { return std::to_string(v); };
    const std::string f = "frm_" + prefix;
    return f + "dated=" + s(d) + "&" + f + "datem=" + s(m - 1) + "&" + f + "datey=" + s(y) + "&" + f + "timeh=" +
           s(h + 1) + "&" + f + "timem=" + s(mi);
}

} // namespace vv::test
