// Running a CGI program for a request: finding it, its environment block,
// the three pipe threads, parsing its output and deciding the answer.
#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sockets.h"
#include "webserver/SrvMain.h"

namespace vv::web {

namespace {

// Reads `fd` in reads of at most `chunk` bytes, handing them to `take` until
// the pipe ends, a read fails, `take` returns false, or `stop` is set and
// nothing more is waiting.
template <class Take>
void read_pipe(int fd, std::size_t chunk, const std::atomic<bool>& stop, Take take) {
    std::string buf(chunk, '\0');
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, stop ? 0 : 100);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (stop || r < 0) return;
            continue;
        }
        ssize_t n = ::read(fd, buf.data(), chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !take(buf.data(), static_cast<std::size_t>(n))) return;
    }
}

// Writes the body, then closes the pipe so that the program's standard input
// reaches its end.
class TPipeWriteStdThread : public TThread {
public:
    TPipeWriteStdThread(const std::string& body, int& fd) : TThread(true), body_(body), fd_(fd) {}

protected:
    void execute() override {
        // Writes without allocating: nothing here can throw.
        std::size_t done = 0;
        while (done < body_.size()) {
            ssize_t n = ::write(fd_, body_.data() + done, body_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the program ended without reading its input
            done += static_cast<std::size_t>(n);
        }
        platform::close_fd(fd_);
    }

private:
    const std::string& body_;
    int& fd_;
};

class TPipeReadErrThread : public TThread {
public:
    explicit TPipeReadErrThread(int fd) : TThread(true), fd_(fd) {}
    std::atomic<bool> stop{false};
    std::string text;

protected:
    void execute() override {
        try {
            read_pipe(fd_, 250, stop, [this](const char* p, std::size_t n) {
                if (text.size() < 64 * 1024) text.append(p, n);  // enough for an error page
                return true;
            });
        } catch (const std::bad_alloc&) {
            // What was read so far is the text.
        }
    }

private:
    int fd_;
};

class TPipeReadStdThread : public TThread {
public:
    TPipeReadStdThread(int fd, TCollector& out, TEntityHeader& answer)
        : TThread(true), fd_(fd), out_(out), answer_(answer) {}
    std::atomic<bool> stop{false};
    bool failed = false;

protected:
    void execute() override {
        try {
            read_pipe(fd_, 8192, stop, [this](const char* p, std::size_t n) {
                if (!feed_cgi_output(out_, answer_, p, n)) {
                    failed = true;
                    return false;
                }
                return !(out_.headers_parsed && out_.expected_length() > 0 && out_.body_complete());
            });
        } catch (const std::bad_alloc&) {
            failed = true;  // the output is lost: no result
        }
    }

private:
    int fd_;
    TCollector& out_;
    TEntityHeader& answer_;
};

std::string slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

Answer failed_run(THTTPData& d, const std::string& failure) {
    d.reason = failure.empty() ? "CGI script " + d.path + " returned nothing" : "Internal Server Error: " + failure;
    return std::make_unique<THttpResponseErrorCode>(500);
}

// Finds the program named by a path below "\cgi-bin\": the first component
// that is not a folder; the components after it are the extra path.
bool find_program(ServerRuntime& server, const std::string& path, std::string& program, std::string& extra,
                  std::string& failure) {
    struct stat st;
    std::string folder = resolve_in_web_root(server, "\\cgi-bin");
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        failure = platform::error_text(errno ? errno : ENOTDIR);
        return false;
    }
    std::string taken = "\\cgi-bin";
    std::size_t pos = 9;  // after "\cgi-bin\"
    while (pos <= path.size()) {
        std::size_t end = path.find('\\', pos);
        if (end == std::string::npos) end = path.size();
        taken += "\\" + path.substr(pos, end - pos);
        std::string candidate = resolve_in_web_root(server, taken);
        if (::stat(candidate.c_str(), &st) != 0) {
            failure = platform::error_text(errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            program = candidate;
            extra = end < path.size() ? path.substr(end + 1) : std::string();
            return true;
        }
        pos = end + 1;
    }
    failure = platform::error_text(EISDIR);
    return false;
}

bool is_cgi_variable(const std::string& entry) {
    static const char* const names[] = {
        "PATH_INFO", "PATH_TRANSLATED", "REMOTE_HOST", "REMOTE_ADDR", "GATEWAY_INTERFACE", "SCRIPT_NAME",
        "REQUEST_METHOD", "HTTP_ACCEPT", "HTTP_ACCEPT_CHARSET", "HTTP_ACCEPT_ENCODING", "HTTP_ACCEPT_LANGUAGE",
        "HTTP_FROM", "HTTP_HOST", "HTTP_REFERER", "HTTP_USER_AGENT", "HTTP_COOKIE", "QUERY_STRING",
        "SERVER_SOFTWARE", "SERVER_NAME", "SERVER_PROTOCOL", "SERVER_PORT", "CONTENT_TYPE", "CONTENT_LENGTH",
        "USER_NAME", "USER_PASSWORD", "AUTH_TYPE"};
    std::string name = entry.substr(0, entry.find('='));
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// One run of a program: the child, its pipes and the three pipe threads. The
// program is always ended and reaped and the threads always joined, also
// when the run is left by an exception.
struct ProgramRun {
    ProgramRun(TSocket& client, ServerRuntime& server) : client_(client), server_(server) {}
    ~ProgramRun() { finish(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the writer (when there is a body) and the two readers.
    void start_pipes(const std::string& body) {
        if (!body.empty()) {
            writer = std::make_unique<TPipeWriteStdThread>(body, child.input);
            writer->resume();
        } else {
            platform::close_fd(child.input);  // standard input is empty
        }
        err_reader = std::make_unique<TPipeReadErrThread>(child.error);
        err_reader->resume();
        answer = std::make_unique<TEntityHeader>();
        out_reader = std::make_unique<TPipeReadStdThread>(child.output, output, *answer);
        out_reader->resume();
    }

    // Waits for the program. When the idle reaper has shut the connection
    // down (or the server stops), nobody waits for the answer any more: it
    // is ended. Then the pipe threads are joined.
    void wait() {
        const int check_ms = std::max(10, std::min(1000, server_.timings.tick_ms));
        for (;;) {
            if (platform::wait_process(child.pid, check_ms)) {
                child.pid = -1;  // reaped: the number may soon be another process's
                break;
            }
            if (client_.idle.load() < 0 || server_.stop) break;
        }
        finish();
    }

    platform::ChildProcess child;
    std::unique_ptr<TPipeWriteStdThread> writer;
    std::unique_ptr<TPipeReadErrThread> err_reader;
    std::unique_ptr<TPipeReadStdThread> out_reader;
    TCollector output{0, 0};
    std::unique_ptr<TEntityHeader> answer;

private:
    void finish() {
        if (child.pid > 0) {
            platform::end_process(child.pid, 1000);  // at once when it has ended already
            child.pid = -1;
        }
        if (writer) writer->wait_for();
        platform::close_fd(child.input);
        if (err_reader) {
            err_reader->stop = true;
            err_reader->wait_for();
        }
        platform::close_fd(child.error);
        if (out_reader) {
            out_reader->stop = true;
            out_reader->wait_for();
        }
        platform::close_fd(child.output);
    }
    TSocket& client_;
    ServerRuntime& server_;
};

// A program's local Location: served only when the file it names, with its
// symbolic links and ".." resolved, lies inside the web root.
Answer serve_program_location(const std::string& location, THTTPServerThread& thread, THTTPData& d) {
    ServerRuntime& server = thread.server();
    std::string real, root;
    if (!under_web_root(server, location)) return std::make_unique<THttpResponseErrorCode>(403);
    if (!platform::real_path(location, real)) return file_not_found(location, thread, errno);
    if (!platform::real_path(server.web_root, root) || real.compare(0, root.size() + 1, root + "/") != 0)
        return std::make_unique<THttpResponseErrorCode>(403);
    return serve_file(server.web_root + real.substr(root.size()), thread, d);
}

} // namespace

bool feed_cgi_output(TCollector& collector, TEntityHeader& answer, const char* data, std::size_t count) {
    if (!collector.add(data, count)) return false;
    if (collector.headers_complete() && !collector.headers_parsed) {
        collector.headers_parsed = true;
        std::string line;
        while (collector.take_first_line(line)) {
            if (line.size() < 4) return false;
            std::size_t sp = line.find(' ');
            std::string name = upper_ascii(line.substr(0, sp));
            if (!name.empty()) name.pop_back();  // the colon
            answer.set_by_name(name, sp == std::string::npos ? std::string() : line.substr(sp + 1));
        }
        collector.set_expected_length(digits_value(answer["Content-Length"]));
    }
    return true;
}

std::vector<std::string> cgi_environment(THTTPServerThread& thread, const THTTPData& d,
                                         const std::string& extra_path) {
    const ServerRuntime& server = thread.server();
    std::vector<std::string> env;
    env.reserve(server.base_environment.size() + 26);
    for (const std::string& e : server.base_environment)
        if (!is_cgi_variable(e)) env.push_back(e);
    auto add = [&](const char* name, const std::string& value) { env.push_back(std::string(name) + "=" + value); };
    add("PATH_INFO", extra_path.empty() ? "" : "/" + slashes(extra_path));
    add("PATH_TRANSLATED", extra_path.empty() ? "" : server.web_root + "/" + slashes(extra_path));
    add("REMOTE_HOST", thread.host_name);
    add("REMOTE_ADDR", thread.address);
    add("GATEWAY_INTERFACE", "CGI/1.1");
    add("SCRIPT_NAME", d.path);
    add("REQUEST_METHOD", d.method);
    add("HTTP_ACCEPT", d.request["Accept"]);
    add("HTTP_ACCEPT_CHARSET", d.request["Accept-Charset"]);
    add("HTTP_ACCEPT_ENCODING", d.request["Accept-Encoding"]);
    add("HTTP_ACCEPT_LANGUAGE", d.request["Accept-Language"]);
    add("HTTP_FROM", d.request["From"]);
    add("HTTP_HOST", d.request["Host"]);
    add("HTTP_REFERER", d.request["Referer"]);
    add("HTTP_USER_AGENT", d.request["User-Agent"]);
    add("HTTP_COOKIE", d.request["Cookie"]);
    add("QUERY_STRING", d.query);
    add("SERVER_SOFTWARE", kServerSoftware);
    add("SERVER_NAME", kServerName);
    add("SERVER_PROTOCOL", d.version);
    add("SERVER_PORT", std::to_string(server.port));
    add("CONTENT_TYPE", d.request_entity["Content-Type"]);
    add("CONTENT_LENGTH", std::to_string(d.request_entity.entity_body.size()));
    add("USER_NAME", d.user_name);
    add("USER_PASSWORD", d.user_password);
    add("AUTH_TYPE", d.auth_type);
    return env;
}

Answer run_cgi(THTTPServerThread& thread, THTTPData& d, const std::string& path, bool from_default_document) {
    ServerRuntime& server = thread.server();
    std::string program, extra, failure;
    if (from_default_document) {
        program = path;
    } else if (!find_program(server, path, program, extra, failure)) {
        return failed_run(d, failure);
    }
    std::string folder = program.substr(0, program.rfind('/'));
    std::vector<std::string> args;
    if (!d.index_argument.empty()) args.push_back(d.index_argument);

    ProgramRun run(thread.socket(), server);
    if (int rc = platform::start_process(program, args, folder, cgi_environment(thread, d, extra), run.child))
        return failed_run(d, platform::error_text(rc));
    run.start_pipes(d.request_entity.entity_body);
    run.wait();
    failure = run.err_reader->text;
    TCollector& output = run.output;
    if (run.out_reader->failed || !output.headers_parsed || !output.body_complete()) return failed_run(d, failure);
    std::unique_ptr<TEntityHeader>& answer = run.answer;
    std::int64_t expected = output.expected_length();
    std::string& out_body = output.body();
    if (expected == 0) {
        expected = static_cast<std::int64_t>(out_body.size());
        (*answer)["Content-Length"] = std::to_string(expected);
    }
    out_body.resize(static_cast<std::size_t>(expected));
    answer->entity_body = std::move(out_body);
    answer->content_length = expected;

    const std::string location = (*answer)["Location"];
    if (location.empty()) return std::make_unique<THttpResponseDataEntity>(std::move(answer));
    if (location.find("://") != std::string::npos) return redirect(location, d);
    return serve_program_location(location, thread, d);
}

} // namespace vv::web
