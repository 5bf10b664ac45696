/*
 * Runs the web server on its own thread and gives the host a controller for it.
 * ServerControl::start builds a ServerRuntime from the options and server_config.dat, shares it
 * with a new ServerThread and starts that thread. The thread reports Starting, runs the start
 * sequence, accepts connections and hands each to a connection thread or refuses it with the busy
 * answer, then runs the shutdown sequence and reports Offline. The controller and the thread share
 * the listening descriptor and port through atomics in ServerControl::Impl, so request_stop can
 * wake the accept loop from the host's thread. A TResetterThread started during the start sequence
 * counts idle ticks on each connection and shuts down those idle too long.
 */
#include "webserver/srvthread.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <ctime>
#include <unistd.h>

#include "foundation/data_paths.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"
#include "platform/sockets.h"

extern char** environ;

namespace vv::web {

// ---- idle reaper ----

void TResetterThread::stop() {
    // terminate comes before end_reaper so that when the reaper's wait is woken, terminated() is
    // already true and the loop in execute ends.
    terminate();
    server_.connections.end_reaper();
}

void TResetterThread::execute() {
    // Counting from 0 with the default 6 ticks, the limit is 5: a count of 5 at a tick gives 6 >
    // 5, so the connection ends at the sixth tick without traffic.
    const int limit = server_.timings.idle_ticks - 1;
    while (server_.connections.reaper_wait() && !terminated()) {
        server_.connections.for_each([limit](TSocket& s) {
            int idle = s.idle.load();
            // Negative counts are skipped; the reaper itself stores -1 after a shutdown, so it
            // shuts each connection down only once.
            if (idle < 0) return;
            if (idle + 1 > limit) {
                s.idle.store(-1);
                s.shutdown();
            } else {
                s.idle.store(idle + 1);
            }
        });
    }
}

// ---- server thread ----

namespace {
const char* const kCaption = "Unable to Start Vuriruri Server";
const char* const kPicture = "Data\\ProgData\\Images\\System_error_server_error.bmp";
// Room for a burst of connections arriving together; the system caps it.
constexpr int kListenBacklog = 511;

// Why the listening socket could not be bound, in words the administrator can act on.
std::string bind_failure_text(int error, std::uint32_t address, std::uint16_t port) {
    // Only ports 1 to 1023 get the permission text; EACCES on another port falls through to the
    // general text.
    if (error == EACCES && port > 0 && port < 1024)
        return "Permission denied: ports below 1024 need administrator rights";
    // The address comes from the command line and belongs to no interface of this computer.
    if (error == EADDRNOTAVAIL)
        return "The address " + address_text(address) + " is not an address of this computer";
    return "There was an error binding to the PORT you have selected in your Server Configuration.  This is most "
           "likely the result of having another program using the same port.  To remedy this problem change the "
           "port which your intranet server is running on.  If you continue to recieve this error contact "
           "Customer Support.";
}
} // namespace

void ServerThread::fail(const std::string& message, const std::string& status_text) {
    // Setting stop first makes execute skip the accept loop; the host gets the failure now and
    // Offline after the shutdown sequence.
    server_->stop = true;
    server_->host.server_start_failed(StartFailure{message, kCaption, kPicture, status_text});
}

bool ServerThread::start_sequence() {
    ServerRuntime& s = *server_;
    // The web root must have a document for "/".
    auto [root_document, is_cgi] = default_document(s, "\\");
    // Checked before anything is opened, so a missing root document fails without touching the
    // logs or the port.
    if (::access(root_document.c_str(), F_OK) != 0) {
        fail("Access to \"" + root_document + "\" failed\r\nReason: \"" + platform::error_text(errno) +
                 "\"\r\n\r\n" + kServerSoftware + " service failed to start",
             "Unable to initialize WinSocket");
        return false;
    }
    s.content_types.build();
    // Logs open before the socket so that the 503 refusals can be written; shutdown_sequence
    // closes them last.
    if (!s.logs.open(s.install_root + "/Data/Server")) {
        fail("Access to \"" + s.install_root + "/Data/Server\" failed\r\nReason: \"" + platform::error_text(errno) +
                 "\"\r\n\r\n" + kServerSoftware + " service failed to start",
             "Unable to open the log files");
        return false;
    }
    int fd = platform::tcp_socket();
    if (fd < 0) {
        fail("There was an error while attempting to create a socket.  The error returned by WinSocket was error #" +
                 std::to_string(errno),
             "Unable to create a new socket");
        return false;
    }
    // Stored as soon as it exists, so request_stop can wake it and shutdown_sequence closes it
    // even when bind or listen fails.
    listener_ = fd;
    if (!platform::bind_socket(fd, s.address, s.port)) {
        fail(bind_failure_text(errno, s.address, s.port),
             "Unable to bind to Port: " + std::to_string(s.port) + " while attempting to start server.");
        return false;
    }
    // The reaper starts before listen; if listen fails, shutdown_sequence still finds reaper_ set
    // and stops it.
    reaper_ = std::make_unique<TResetterThread>(s);
    reaper_->resume();
    if (!platform::listen_socket(fd, kListenBacklog)) {
        fail("There was an error while attempting to create a socket.  The error returned by WinSocket was error #" +
                 std::to_string(errno),
             "Unable to create a new socket");
        return false;
    }
    return true;
}

void ServerThread::execute() {
    ServerRuntime& s = *server_;
    s.host.server_state_changed(ServerState::Starting);
    bool started = false;
    try {
        // A throw from the start (memory, an unreadable file) is caught here so that the shutdown
        // sequence and the Offline state still follow.
        started = start_sequence();
    } catch (const std::exception& e) {
        // Out of memory, or a file of the start that cannot be read.
        fail(std::string(kServerSoftware) + " service failed to start: " + e.what(), "Unable to start the server");
    }
    // A stop requested during the start skips the accept loop, and with it the Online and Stopping
    // states.
    if (started && !s.stop) {
        // Read back from the socket: with port 0 the system chooses one, and this is the port the
        // host then shows.
        s.port = platform::local_port(listener_);
        // The accept time-out lets the loop recheck the stop flag at least every kAcceptWaitMs.
        platform::set_accept_timeout(listener_, kAcceptWaitMs);
        s.listener = listener_;
        listening_port_ = s.port;
        s.host.server_state_changed(ServerState::Online);
        accept_loop();
        s.host.server_state_changed(ServerState::Stopping);
    }
    // Runs after success and failure alike, releasing whatever the start sequence had opened.
    shutdown_sequence();
    s.host.server_state_changed(ServerState::Offline);
}

void ServerThread::accept_loop() {
    ServerRuntime& s = *server_;
    while (!s.stop) {
        // Waits up to 100 ms for no connection thread to be waiting on the listener; while some
        // are, they take the connections and this loop only rechecks stop.
        if (!s.acceptors.wait_none(100)) continue;  // they take the connections
        s.host.transferring_changed(false);
        std::uint32_t peer = 0;
        std::uint16_t peer_port = 0;
        int c = platform::accept_connection(listener_, peer, peer_port);
        if (c < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;  // the accept time-out
        if (c < 0) {
            // Running out of descriptors or memory is passing: wait a little.
            if (!s.stop && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)) {
                ::usleep(100000);
                continue;
            }
            // Any other error ends the loop and leads to the shutdown sequence.
            break;
        }
        s.host.transferring_changed(true);
        // Refused sockets leave the queue here, in refuse when it is full, and in
        // shutdown_sequence, so one is released at the first accept after kLingerMs has passed.
        close_refused();
        try {
            // An exception drops only this connection; the loop and the connection count go on.
            take_connection(c, peer, peer_port);
        } catch (const std::exception&) {
            // Out of memory for this one: it closes, the next may fare better.
        }
        s.host.connection_accepted();
    }
}

void ServerThread::take_connection(int fd, std::uint32_t peer, std::uint16_t peer_port) {
    ServerRuntime& s = *server_;
    std::unique_ptr<TSocket> socket = TSocket::adopt(fd, peer, peer_port);
    if (!admit_connection(s, *socket)) {
        refuse(std::move(socket));
        return;
    }
    auto* thread = new THTTPServerThread(server_, std::move(socket));
    // The thread deletes itself when it ends, so no pointer to it is kept after resume.
    thread->set_free_on_terminate(true);
    try {
        thread->resume();
    } catch (const ThreadStartError&) {
        // The thread never ran, so it does not free itself: its socket is taken back to be refused
        // and the thread is deleted here.
        refuse(thread->release_socket());
        delete thread;
    }
}

// The answer goes at once; the socket is closed a moment later, so that a
// request still arriving does not make the system reset the connection
// before the client has read the answer.
void ServerThread::refuse(std::unique_ptr<TSocket> socket) {
    socket->send_text(server_->busy_answer);
    socket->linger(0);
    // Logged as a 503 with size -1 and empty request fields, since no request was read.
    server_->logs.access(address_text(socket->peer_address()), "", "", "", -1, 503);
    // At most kMaxRefusedOpen (1000) wait; beyond that the oldest leaves the queue before its
    // kLingerMs has passed.
    if (refused_.size() >= kMaxRefusedOpen) refused_.pop_front();
    refused_.emplace_back(std::chrono::steady_clock::now(), std::move(socket));
}

void ServerThread::close_refused() {
    // Entries are in refusal order, so popping from the front stops at the first one refused less
    // than kLingerMs ago.
    auto old = std::chrono::steady_clock::now() - std::chrono::milliseconds(kLingerMs);
    while (!refused_.empty() && refused_.front().first < old) refused_.pop_front();
}

void ServerThread::shutdown_sequence() {
    ServerRuntime& s = *server_;
    refused_.clear();
    // Swapping in -1 keeps request_stop from waking this descriptor once it is being closed.
    int fd = listener_.exchange(-1);
    // Connection threads waiting on the listening socket leave it before it closes.
    platform::wake_listener(fd);
    // Loops in 1 s steps until no connection thread waits on the listener, so the socket is not
    // closed under them.
    while (!s.acceptors.wait_none(1000)) {
    }
    platform::close_socket(fd);  // the port is free again
    listening_port_ = 0;
    if (reaper_) {
        // The reaper is stopped first, then every connection is shut down directly, and the reaper
        // is joined only once no connection remains.
        reaper_->stop();
        s.connections.for_each([](TSocket& sock) { sock.shutdown(); });
        while (!s.connections.wait_empty(1000)) {
        }
        reaper_->wait_for();
        reaper_.reset();
    }
    // Logs close last, after every connection has gone, so no connection thread writes to a closed
    // file.
    s.logs.close();
}

} // namespace vv::web

// ---- the controller the host uses ----

namespace vv {

using namespace web;

// Drops every argument starting with "--", then reads up to three positional ones; an invalid port
// or address keeps its default (-1 or 0).
CommandLine parse_command_line(int argc, char** argv) {
    CommandLine cl;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--", 0) != 0) args.push_back(argv[i]);
    if (!args.empty()) cl.run_now = args[0] == "/r";
    // The limit of 9 digits keeps stol in range: "8080" sets 8080, while "70000" or "80a" keeps
    // -1.
    if (args.size() > 1 && args[1].size() <= 9 && all_digits(args[1]) && std::stol(args[1]) <= 65535)
        cl.options.port_override = static_cast<int>(std::stol(args[1]));
    if (args.size() > 2) {
        const std::string& a = args[2];
        std::uint32_t address = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(&address);
        std::size_t start = 0;
        bool ok = true;
        for (int part = 0; part < 4 && ok; ++part) {
            std::size_t end = part < 3 ? a.find('.', start) : a.size();
            if (end == std::string::npos) {
                ok = false;
                break;
            }
            std::string piece = a.substr(start, end - start);
            // Each part needs 1 to 3 digits and a value of at most 255; a missing dot or one bad
            // part rejects the whole address.
            ok = piece.size() >= 1 && piece.size() <= 3 && all_digits(piece) && std::stoi(piece) <= 255;
            if (ok) bytes[part] = static_cast<unsigned char>(std::stoi(piece));
            start = end + 1;
        }
        if (ok) cl.options.address = address;
    }
    return cl;
}

struct ServerControl::Impl {
    explicit Impl(ServerHost& h) : host(h) {}
    ServerHost& host;
    std::shared_ptr<ServerRuntime> runtime;
    std::unique_ptr<ServerThread> thread;
    // listener and port are written by the ServerThread through references and read by the
    // controller on the host's thread.
    std::atomic<int> listener{-1};
    std::atomic<std::uint16_t> port{0};
    std::atomic<std::uint32_t> address{0};
};

ServerControl::ServerControl(ServerHost& host) : impl_(std::make_unique<Impl>(host)) {}

// Stops and joins any running server, so destroying the controller never leaves the server thread
// running.
ServerControl::~ServerControl() {
    request_stop();
    wait_stopped();
}

namespace {
long utc_minus_local() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds to add to local time to get UTC: in UTC+2, tm_gmtoff is 7200 and this returns -7200.
    return -local.tm_gmtoff;
}

// A number from server_config.dat; 0 when missing, not a number or unreadable.
std::int32_t configured_number(const char* key) {
    try {
        return int_from_text(setting_in(settings_path(Base::Console, kServerConfigFile), key));
    } catch (const EInOutError&) {
        return 0;  // an unreadable settings file reads like a missing key
    }
}

std::uint16_t configured_port() {
    std::int32_t p = configured_number("Port");
    // A missing or out-of-range Port gives 0, and the system then chooses the port.
    return p >= 0 && p <= 65535 ? static_cast<std::uint16_t>(p) : 0;
}

// MaxConnections and MaxBodyMemoryMB; a missing or non-positive value keeps the default.
ServerLimits configured_limits() {
    ServerLimits limits;
    if (std::int32_t n = configured_number("MaxConnections"); n > 0) limits.connections = n;
    if (std::int32_t mb = configured_number("MaxBodyMemoryMB"); mb > 0)
        limits.body_memory_bytes = std::int64_t{mb} * 1024 * 1024;
    return limits;
}
} // namespace

void ServerControl::start(const ServerOptions& options) {
    // A running server that was not told to stop is left alone; one that is stopping is waited for
    // below before a new one starts.
    if (impl_->runtime && !impl_->runtime->stop) return;  // already running
    wait_stopped();
    // Writes to a pipe whose program has gone must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // As many connections as the limit allows need as many descriptors.
    platform::raise_open_file_limit();
    // The limits and the UTC offset are read here, on the host's thread, once per start.
    auto rt = std::make_shared<ServerRuntime>(impl_->host, options.reaper, configured_limits(), utc_minus_local());
    char cwd[4096];
    // If the path does not fit in 4096 bytes, "." is used as the install root.
    rt->install_root = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    rt->web_root = rt->install_root + "/Data/Server/SvrRoot";
    // A command-line port, 0 included, takes precedence over server_config.dat.
    rt->port = options.port_override >= 0 ? static_cast<std::uint16_t>(options.port_override) : configured_port();
    rt->address = options.address;
    impl_->address = options.address;
    for (char** e = environ; *e; ++e) rt->base_environment.emplace_back(*e);
    // The runtime is shared: the thread keeps it alive after wait_stopped drops the controller's
    // copy.
    impl_->runtime = rt;
    impl_->thread = std::make_unique<ServerThread>(rt, impl_->listener, impl_->port);
    impl_->thread->resume();
}

void ServerControl::request_stop() {
    if (!impl_->runtime) return;
    impl_->runtime->stop = true;
    int fd = impl_->listener.load();
    // Besides setting stop, waking the listener spares the accept loop from waiting for its
    // time-out.
    if (fd >= 0) platform::wake_listener(fd);
}

void ServerControl::wait_stopped() {
    if (impl_->thread) {
        // Joins the thread, then drops the runtime, so a later start builds a fresh one.
        impl_->thread->wait_for();
        impl_->thread.reset();
    }
    impl_->runtime.reset();
}

std::uint16_t ServerControl::listening_port() const { return impl_->port; }

// Gives 0 while not listening, because port is 0 then.
std::uint32_t ServerControl::listening_address() const { return impl_->port ? impl_->address.load() : 0; }
// Returns false when no runtime exists, without touching the logs.
bool ServerControl::reopen_logs() { return impl_->runtime && impl_->runtime->logs.reopen(); }

} // namespace vv
