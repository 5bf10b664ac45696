#pragma once
// How the web server talks to the program that hosts it (the Qt console or
// the headless host), and how that program starts and stops the server.
//
// The server library knows nothing about windows: everything it has to tell
// its host goes through ServerHost. Calls come from the server's own threads,
// never from the host's thread; a windowed host queues them to its window
// thread. The server never holds one of its own locks across a host call,
// except the per-kind log lock around the log callbacks, which keeps the lines
// of one kind in order.
#include <cstdint>
#include <memory>
#include <string>

namespace vv {

// The numbers are shared between the server and the console screens.
enum class ServerState { Offline = 0, Starting = 1, Online = 2, Stopping = 3 };

// What a failed start shows: the message window (text, caption, picture) and
// one error line on the status bar.
struct StartFailure {
    std::string message;
    std::string caption;      // "Unable to Start Vuriruri Server"
    std::string picture;      // Data\ProgData\Images\System_error_server_error.bmp
    std::string status_text;  // the status bar's error message
};

class ServerHost {
public:
    virtual ~ServerHost() = default;

    // The server's state changed (Starting, Online, and Offline after a failed
    // start or once the shutdown sequence has ended). Called on the server thread.
    virtual void server_state_changed(ServerState state) = 0;
    // A start step failed; server_state_changed(Offline) follows. Server thread.
    virtual void server_start_failed(const StartFailure& failure) = 0;
    // "Transferring": true after each accepted connection, false while the
    // accept loop waits. Called on the server thread, and on connection
    // threads waiting for their next connection.
    virtual void transferring_changed(bool transferring) = 0;
    // One more accepted connection (the "Files Sent" counter). Same threads.
    virtual void connection_accepted() = 0;

    // One log line of each kind, without a line terminator. Called on the
    // connection threads, with that kind's lock held (lines of one kind arrive
    // one at a time and in order; lines of different kinds may overlap).
    virtual void access_line(const std::string& line) = 0;   // kind 1
    virtual void error_line(const std::string& line) = 0;    // kind 2
    virtual void referer_line(const std::string& line) = 0;  // kind 3
    virtual void agent_line(const std::string& line) = 0;    // kind 4
    // False when the host ignores the four calls above: the server then
    // neither makes them nor takes the per-kind locks (each line still goes
    // to its file in one append, so lines never mix).
    virtual bool wants_log_lines() const { return true; }
};

// Timings of the idle reaper: a connection with no traffic is shut down at the
// `idle_ticks`-th tick after its last send or receive. Shortened only by tests.
struct ReaperTimings {
    int tick_ms = 60000;
    int idle_ticks = 6;
};

// How much the server takes on at once: `MaxConnections` and
// `MaxBodyMemoryMB` of server_config.dat. A connection beyond the first, and a
// request body for a CGI program beyond the second, get a short 503 answer.
struct ServerLimits {
    static constexpr int kDefaultConnections = 2000;
    static constexpr int kDefaultBodyMemoryMB = 256;
    int connections = kDefaultConnections;
    std::int64_t body_memory_bytes = std::int64_t{kDefaultBodyMemoryMB} * 1024 * 1024;
};

// How the server runs. The web root is Data\Server\SvrRoot below the current
// folder, which the host has made the install root.
struct ServerOptions {
    int port_override = -1;          // -1: Port from server_config.dat
    std::uint32_t address = 0;       // IPv4 in network order; 0 = all interfaces
    ReaperTimings reaper;
};

// The three positional arguments of the console's command line ("/r", port,
// address), read after options beginning with "--" have been taken out.
struct CommandLine {
    bool run_now = false;            // first argument is "/r"
    ServerOptions options;
};
CommandLine parse_command_line(int argc, char** argv);

// The one server of the process. All functions are called from the host's
// thread (any one thread).
class ServerControl {
public:
    explicit ServerControl(ServerHost& host);
    ~ServerControl();  // stops the server and waits for it
    ServerControl(const ServerControl&) = delete;
    ServerControl& operator=(const ServerControl&) = delete;

    // Starts the server thread. Reads Port from server_config.dat on the
    // calling thread (the settings store is used by one thread at a time).
    // If a previous server is still shutting down, first waits until it has
    // released its port and log files; while a server runs and no stop was
    // requested, does nothing. Otherwise returns at once; the state arrives
    // through ServerHost.
    void start(const ServerOptions& options);
    // Sets the stop flag and closes the listening socket. Returns at once.
    void request_stop();
    // Waits until the server thread has finished its shutdown sequence (port
    // and log files released). Returns at once when no server runs.
    void wait_stopped();
    // The port the server listens on (useful after starting on port 0);
    // 0 while it is not listening.
    std::uint16_t listening_port() const;
    // The one address the server listens on (network order); 0 when it
    // listens on all of this computer's addresses or is not listening.
    std::uint32_t listening_address() const;
    // Opens the four log files anew (log rotation has moved them aside);
    // false when no server runs or a file cannot be opened.
    bool reopen_logs();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vv
