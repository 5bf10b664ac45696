#pragma once
// The web server as users meet it: the headless host run as a process in a
// temporary install root, listening on an ephemeral loopback port, and small
// raw HTTP clients.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace vv::test {

class ServerProcess {
public:
    // Copies the host program into `root` and starts it with `args` (after
    // "--headless"). Waits until it reports Online or ends. `in_child` runs
    // in the new process just before the program starts (limits, rights,
    // environment).
    ServerProcess(const InstallRoot& root, std::vector<std::string> args,
                  const std::function<void()>& in_child = {});
    // The same with another host program (the console, quorl_p1_v1).
    ServerProcess(const InstallRoot& root, std::vector<std::string> args, const std::string& program,
                  const std::function<void()>& in_child = {});
    ~ServerProcess();
    bool online() const { return port_ != 0; }
    int port() const { return port_; }
    int pid() const { return pid_; }
    // SIGTERM, then waits: the exit code (-1 when killed by a signal).
    int stop();
    // Waits for the process to end by itself (a failed start).
    int wait_exit();
    const std::string& err() const { return err_; }

private:
    void read_err_until(const std::string& marker, int timeout_ms);
    int pid_ = -1;
    int err_fd_ = -1;
    int port_ = 0;
    std::string err_;
};

// A connected loopback client socket (closed on destruction).
class Client {
public:
    explicit Client(int port);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    void send(const std::string& bytes);
    // Everything until the server closes the connection (or `timeout_ms` passes).
    std::string read_all(int timeout_ms = 5000);
    // One answer: the header block and Content-Length bytes of body.
    std::string read_answer(int timeout_ms = 5000);
    // True when the server has closed the connection within `timeout_ms`.
    bool closed_by_server(int timeout_ms);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string pending_;
};

struct Answer {
    int status = 0;
    std::string status_line;                    // without CR LF
    std::vector<std::pair<std::string, std::string>> headers;  // in order
    std::string body;
    std::string header(const std::string& name) const;  // "" when absent
    bool has(const std::string& name) const;
};
Answer parse_answer(const std::string& raw);

// One request on a new connection; the answer read until the server closes.
Answer fetch(int port, const std::string& request);
std::string get(const std::string& target);  // "GET target HTTP/1.0\r\n\r\n"
// Connects one client for each request first, then lets all of them send at
// one moment; the answers in request order.
std::vector<Answer> send_at_once(int port, const std::vector<std::string>& requests);
// A form POST of `body` (already URL-encoded) to `target`.
std::string post(const std::string& target, const std::string& body);
// A date and time as the site's forms send them ("frm_" prefix "dated=" ...):
// months from 0, the hour list's value is the hour plus one.
std::string form_when(const std::string& prefix, int y, int m, int d, int h, int mi);

} // namespace vv::test
