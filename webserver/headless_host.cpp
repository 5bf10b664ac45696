// The server without a window: state changes and start failures go to
// standard error; SIGINT or SIGTERM stop the server cleanly; SIGHUP opens the
// log files anew (after log rotation has moved them aside).
#include "webserver/headless_host.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/paths.h"
#include "webserver/running_server.h"
#include "webserver/server_host.h"

namespace vv {

namespace {

// Any value outside the four states falls through to "?".
const char* state_name(ServerState s) {
    switch (s) {
    case ServerState::Offline: return "Offline";
    case ServerState::Starting: return "Starting";
    case ServerState::Online: return "Online";
    case ServerState::Stopping: return "Stopping";
    }
    return "?";
}

class HeadlessHost : public ServerHost {
public:
    // Set when the server reports Offline; run_headless polls it to leave its wait loop, for
    // example after a failed start that ends in Offline without any signal.
    std::atomic<bool> ended{false};
    // Read at the end of run_headless to make the process exit with 1.
    std::atomic<bool> failed{false};
    // Both pointers are set by run_headless before control.start, so they are in place before the
    // server thread makes its first callback.
    ServerControl* control = nullptr;
    RunningServerMark* mark = nullptr;

    void server_state_changed(ServerState state) override {
        if (state == ServerState::Online && control) {
            // The port goes into the mark file once the server listens, so another process
            // checking this install root can report which port is in use.
            mark->set_port(control->listening_port());
            std::fprintf(stderr, "Server state: Online (port %u)\n", static_cast<unsigned>(control->listening_port()));
        } else
            std::fprintf(stderr, "Server state: %s\n", state_name(state));
        if (state == ServerState::Offline) ended = true;
    }
    void server_start_failed(const StartFailure& f) override {
        failed = true;
        std::fprintf(stderr, "%s\n%s\n%s\n", f.caption.c_str(), f.message.c_str(), f.status_text.c_str());
    }
    void transferring_changed(bool) override {}
    void connection_accepted() override {}
    void access_line(const std::string&) override {}
    void error_line(const std::string&) override {}
    void referer_line(const std::string&) override {}
    void agent_line(const std::string&) override {}
    // Returning false makes the server skip the four log callbacks above and their per-kind locks.
    bool wants_log_lines() const override { return false; }
};

// "--name=value" options that tests use to shorten the reaper's timings.
int int_option(int argc, char** argv, const char* name, int fallback) {
    // Matches the option name followed by '='; the first match wins, and atoi gives 0 for text
    // that is not a number.
    std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::atoi(argv[i] + n + 1);
    return fallback;
}

} // namespace

int run_headless(int argc, char** argv) {
    // The mark file, the settings and the web root are found relative to the current folder, so it
    // is changed first.
    platform::change_to_program_folder();
    CommandLine cl = parse_command_line(argc, argv);
    cl.options.reaper.tick_ms = int_option(argc, argv, "--reaper-tick-ms", cl.options.reaper.tick_ms);
    cl.options.reaper.idle_ticks = int_option(argc, argv, "--reaper-ticks", cl.options.reaper.idle_ticks);

    RunningServerMark mark;
    // Another server runs on this install root: its port is reported (0 while it is still
    // starting) and the process exits with 1 without starting a server.
    if (mark.another_runs()) {
        const auto port = server_running_elsewhere();
        std::fprintf(stderr, "A Vuriruri server already runs on this install root (port %u).\n",
                     static_cast<unsigned>(port.value_or(0)));
        return 1;
    }

    // The signals are taken by this thread only (the server's threads inherit the mask).
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Blocked before ServerControl starts any thread, so the server's threads inherit the mask and
    // the signals stay pending for sigtimedwait on this thread.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    HeadlessHost host;
    ServerControl control(host);
    host.control = &control;
    host.mark = &mark;
    control.start(cl.options);
    // With a 200 ms wait, the loop notices ended within that time even when no signal arrives.
    timespec tick{0, 200 * 1000 * 1000};
    while (!host.ended) {
        int sig = sigtimedwait(&signals, nullptr, &tick);
        if (sig == SIGHUP) {
            if (control.reopen_logs()) std::fprintf(stderr, "Log files reopened\n");
            else std::fprintf(stderr, "Log files could not be reopened: %s\n", std::strerror(errno));
        } else if (sig == SIGINT || sig == SIGTERM) {
            // request_stop returns at once; wait_stopped below joins the server thread.
            control.request_stop();
            break;
        }
    }
    control.wait_stopped();
    // Exit code 1 after a start failure, otherwise 0.
    return host.failed ? 1 : 0;
}

} // namespace vv
