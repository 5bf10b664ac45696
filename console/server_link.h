#pragma once
// The console's side of the web server: receives the server's reports on the
// server's threads and hands them to the window thread through queued calls.
// Log lines are gathered per kind and handed over in batches, at most one
// batch per kind and turn of the event loop, in order of arrival.
#include <QObject>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "webserver/server_host.h"

namespace vv::console {

class ServerLink : public QObject, public ServerHost {
    Q_OBJECT
public:
    explicit ServerLink(QObject* parent = nullptr);
    ~ServerLink() override;

    // Window thread. Starts the server; when the previous server is still
    // releasing its port and log files, the start waits (without blocking
    // the window) until it has.
    void start(const ServerOptions& options);
    // Window thread. Asks the server to stop; a start still waiting is dropped.
    void request_stop();
    // True from a start until the server has ended its shutdown sequence.
    bool server_active() const { return active_; }
    // Window thread: stops and waits for the server to release everything.
    void stop_and_wait();
    std::uint16_t listening_port() const { return control_.listening_port(); }
    std::uint32_t listening_address() const { return control_.listening_address(); }

    // ServerHost: called on the server's threads.
    void server_state_changed(ServerState state) override;
    void server_start_failed(const StartFailure& failure) override;
    void transferring_changed(bool transferring) override;
    void connection_accepted() override;
    void access_line(const std::string& line) override;
    void error_line(const std::string& line) override;
    void referer_line(const std::string& line) override;
    void agent_line(const std::string& line) override;

signals:
    // All emitted on the window thread. Offline means the server has ended
    // (a failed start, or its shutdown sequence is over); a start that was
    // waiting for that has already begun when it is emitted.
    void state_reported(vv::ServerState state);
    void start_failed(const vv::StartFailure& failure);
    void transferring(bool on);
    void connection();
    void log_lines(int kind, const std::vector<std::string>& lines); // kind 1..4

private:
    void queue_line(int kind, const std::string& line);
    void flush_lines();
    void on_state(ServerState state);

    std::mutex mutex_;
    std::array<std::vector<std::string>, 4> pending_;
    bool flush_queued_ = false;
    bool active_ = false;
    std::optional<ServerOptions> waiting_start_;
    ServerControl control_{*this}; // last: destroyed (and waited for) first
};

} // namespace vv::console

Q_DECLARE_METATYPE(vv::ServerState)
Q_DECLARE_METATYPE(vv::StartFailure)
