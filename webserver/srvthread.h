#pragma once
// The server thread (start sequence, accept loop, shutdown sequence) and the
// idle reaper.
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>

#include "webserver/SrvMain.h"

namespace vv::web {

// Ends connections that have neither sent nor received for the configured
// number of ticks.
class TResetterThread : public TThread {
public:
    explicit TResetterThread(ServerRuntime& server) : TThread(true), server_(server) {}
    void stop();  // tells it to end and wakes it

protected:
    void execute() override;

private:
    ServerRuntime& server_;
};

class ServerThread : public TThread {
public:
    // `listener` is shared with the controller so that a stop request can
    // wake the accept loop.
    ServerThread(std::shared_ptr<ServerRuntime> server, std::atomic<int>& listener,
                 std::atomic<std::uint16_t>& listening_port)
        : TThread(true), server_(std::move(server)), listener_(listener), listening_port_(listening_port) {}

protected:
    void execute() override;

private:
    bool start_sequence();
    void fail(const std::string& message, const std::string& status_text);
    void accept_loop();
    // Starts the connection thread of an accepted socket, or refuses it with
    // a short 503 when the server has no room or no thread for it.
    void take_connection(int fd, std::uint32_t peer, std::uint16_t peer_port);
    void refuse(std::unique_ptr<TSocket> socket);
    void close_refused();  // those refused a while ago

    static constexpr std::size_t kMaxRefusedOpen = 1000;
    void shutdown_sequence();

    std::shared_ptr<ServerRuntime> server_;
    std::atomic<int>& listener_;
    std::atomic<std::uint16_t>& listening_port_;
    std::unique_ptr<TResetterThread> reaper_;
    // Refused connections waiting to be closed, with the time of refusal.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::unique_ptr<TSocket>>> refused_;
};

} // namespace vv::web
