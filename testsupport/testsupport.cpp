/*
 * Test helpers: temporary folders removed with their contents when destroyed, install roots built
 * from the source tree's install sets, whole-file reads and writes, settings encoding, and child
 * processes run with piped input and output under a time limit. run_cgi builds on run_process: it
 * sets the CGI variables and runs a page program from the root's cgi-bin. run_in_processes forks
 * workers and counts the ones that did not end well.
 */
#include "testsupport/testsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace vv::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with mode
    // 0700.
    std::string tmpl = (fs::temp_directory_path() / "vvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Forks one child for each of processes, each running threads threads of work(process, thread),
// and returns how many children did not exit with 0.
int run_in_processes(int processes, int threads, const std::function<void(int process, int thread)>& work) {
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            std::vector<std::thread> running;
            for (int t = 0; t < threads; ++t) running.emplace_back([&work, p, t] { work(p, t); });
            for (auto& th : running) th.join();
            // _exit ends the child without running the exit handlers and static destructors it
            // copied from the parent through fork.
            _exit(0);
        }
        children.push_back(pid);
    }
    int failed = 0;
    for (pid_t pid : children) {
        int status = 0;
        // A failed wait, a signal (such as the abort that an exception escaping work causes) or a
        // nonzero exit each count as one failure.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed;
}

InstallRoot::InstallRoot(const std::vector<std::string>& programs) {
    const fs::path src = VV_SOURCE_DIR;
    // installset-defaults is copied second, so its files overwrite any files of the same name from
    // installset.
    for (const char* set : {"installset", "installset-defaults"})
        if (fs::exists(src / set))
            fs::copy(src / set, path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The empty folders of the data tree, as an install creates them.
    std::string folders = VV_DATA_FOLDERS;
    // Splits the comma-separated list and skips empty pieces: "A,,B" creates A and B, and after
    // the last piece at moves past the end, which ends the loop.
    for (std::size_t at = 0; at <= folders.size();) {
        std::size_t comma = folders.find(',', at);
        if (comma == std::string::npos) comma = folders.size();
        if (comma > at) fs::create_directories(fs::path(path()) / folders.substr(at, comma - at));
        at = comma + 1;
    }
    for (const auto& p : programs)
        fs::copy_file(p, fs::path(cgi_bin()) / fs::path(p).filename(), fs::copy_options::overwrite_existing);
}

std::string read_file(const std::string& native_path) {
    std::ifstream in(native_path, std::ios::binary);
    // A missing or unreadable file throws, with its path in the message.
    if (!in) throw std::runtime_error("cannot read " + native_path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& native_path, const std::string& bytes) {
    // Parent folders are created first, so writing into a new folder works.
    fs::create_directories(fs::path(native_path).parent_path());
    std::ofstream out(native_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + native_path);
}

bool exists(const std::string& native_path) { return fs::exists(native_path); }

std::string settings_bytes(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string s;
    // Each pair becomes a marked key line followed by a value line, each ending in CRLF.
    for (const auto& [k, v] : pairs) s += "\xA1<" + k + ">\xA1\r\n" + v + "\r\n";
    return s;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& cwd, const std::map<std::string, std::string>& env,
                          const std::string& input, int timeout_seconds) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
    std::vector<std::string> env_strings;
    for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
    // A default PATH is added unless the caller gives one, because the child sees no other
    // environment.
    if (!env.count("PATH")) env_strings.push_back("PATH=/usr/bin:/bin");
    std::vector<char*> envp, argv;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    // execve takes non-const char pointers, so the program and arguments are copied into strings
    // that this function owns.
    std::string prog = program;
    std::vector<std::string> arg_copy = args;
    argv.push_back(prog.data());
    for (auto& a : arg_copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // All six pipe ends are closed after dup2, so the parent sees end of file once the child
        // exits.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // Exit code 126 means the working folder could not be entered, and 127 means the program
        // could not be started.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(prog.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Ignoring SIGPIPE turns a write to a child that has closed its input into an error return,
    // instead of ending the test process.
    signal(SIGPIPE, SIG_IGN);
    // Non-blocking input lets the loop keep reading output while the child is not reading, so
    // neither side waits on a full pipe.
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

    ProcessResult r;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    // With no input, the child gets end of file at once.
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    bool out_open = true, err_open = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (out_open || err_open) {
        pollfd fds[3];
        int n = 0;
        int out_i = -1, err_i = -1, in_i = -1;
        if (out_open) { fds[n] = {out_pipe[0], POLLIN, 0}; out_i = n++; }
        if (err_open) { fds[n] = {err_pipe[0], POLLIN, 0}; err_i = n++; }
        if (in_fd >= 0) { fds[n] = {in_fd, POLLOUT, 0}; in_i = n++; }
        // Past the deadline the child is killed and the loop is left; the waitpid below still
        // reaps the child and reports the signal.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
        // A failed poll, such as one interrupted by a signal, is simply tried again.
        if (poll(fds, n, 200) < 0) continue;
        char buf[65536];
        auto drain = [&](int i, int fd, std::string& to, bool& open) {
            if (i >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t got = read(fd, buf, sizeof buf);
                // A read of 0 bytes, or a read error, marks that stream closed.
                if (got > 0) to.append(buf, static_cast<std::size_t>(got));
                else open = false;
            }
        };
        drain(out_i, out_pipe[0], r.out, out_open);
        drain(err_i, err_pipe[0], r.err, err_open);
        if (in_i >= 0 && (fds[in_i].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in_fd, input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // Partial writes advance written; the input is closed once every byte is out or a
            // write fails.
            if (put < 0 || written == input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only the field that matches how the child ended is set.
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

ProcessResult run_cgi(const InstallRoot& root, const std::string& exe_name, const std::string& query,
                      const std::string& body) {
    // GET when there is no body, otherwise POST with CONTENT_LENGTH; for example, the body "a=1"
    // gives CONTENT_LENGTH 3.
    std::map<std::string, std::string> env{{"QUERY_STRING", query},
                                           {"REQUEST_METHOD", body.empty() ? "GET" : "POST"},
                                           {"GATEWAY_INTERFACE", "CGI/1.1"}};
    if (!body.empty()) env["CONTENT_LENGTH"] = std::to_string(body.size());
    // The page program runs with cgi-bin as its working folder and gets the body on its standard
    // input.
    return run_process(root.cgi_bin() + "/" + exe_name, {}, root.cgi_bin(), env, body);
}

} // namespace vv::test
