/*
 * Bridges the server's threads and the window thread. Each ServerHost callback posts a queued call
 * to this object, so every signal is emitted on the thread the object lives on. Log lines collect
 * in pending_ under mutex_. Only the first line after a flush posts a new flush, so a burst of
 * lines becomes one emission per kind. start and on_state work together so that a start made while
 * a server is still active waits for Offline.
 */
#include "console/server_link.h"

#include <QMetaObject>

namespace vv::console {

ServerLink::ServerLink(QObject* parent) : QObject(parent) {
    // Registered so that these types can travel through queued connections.
    qRegisterMetaType<vv::ServerState>();
    qRegisterMetaType<vv::StartFailure>();
}

ServerLink::~ServerLink() = default;

void ServerLink::start(const ServerOptions& options) {
    // Only the newest waiting start is kept; an earlier one is replaced.
    if (active_) {
        waiting_start_ = options;
        return;
    }
    active_ = true;
    control_.start(options);
}

void ServerLink::request_stop() {
    waiting_start_.reset();
    control_.request_stop();
}

void ServerLink::stop_and_wait() {
    request_stop();
    control_.wait_stopped();
    // Lines still queued are handed over now, before any queued flush would run.
    flush_lines();
    active_ = false;
}

void ServerLink::on_state(ServerState state) {
    if (state == ServerState::Offline) {
        // The server has released its port and log files.
        active_ = false;
        if (waiting_start_) {
            ServerOptions next = *waiting_start_;
            waiting_start_.reset();
            // active_ was cleared just above, so this start goes straight to control_ instead of
            // waiting again.
            start(next);
        }
    }
    emit state_reported(state);
}

void ServerLink::server_state_changed(ServerState state) {
    QMetaObject::invokeMethod(this, [this, state] { on_state(state); }, Qt::QueuedConnection);
}

void ServerLink::server_start_failed(const StartFailure& failure) {
    QMetaObject::invokeMethod(this, [this, failure] { emit start_failed(failure); }, Qt::QueuedConnection);
}

void ServerLink::transferring_changed(bool on) {
    QMetaObject::invokeMethod(this, [this, on] { emit transferring(on); }, Qt::QueuedConnection);
}

void ServerLink::connection_accepted() {
    QMetaObject::invokeMethod(this, [this] { emit connection(); }, Qt::QueuedConnection);
}

void ServerLink::access_line(const std::string& line) { queue_line(1, line); }
void ServerLink::error_line(const std::string& line) { queue_line(2, line); }
void ServerLink::referer_line(const std::string& line) { queue_line(3, line); }
void ServerLink::agent_line(const std::string& line) { queue_line(4, line); }

void ServerLink::queue_line(int kind, const std::string& line) {
    std::lock_guard lock(mutex_);
    // Kinds 1 to 4 map to slots 0 to 3; an access line goes to slot 0.
    pending_[static_cast<std::size_t>(kind - 1)].push_back(line);
    if (!flush_queued_) {
        flush_queued_ = true;
        QMetaObject::invokeMethod(this, &ServerLink::flush_lines, Qt::QueuedConnection);
    }
}

void ServerLink::flush_lines() {
    std::array<std::vector<std::string>, 4> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock leaves pending_ empty for the server threads, and the signals
        // below are then emitted without holding the mutex.
        batch.swap(pending_);
        flush_queued_ = false;
    }
    for (int kind = 1; kind <= 4; ++kind) {
        auto& lines = batch[static_cast<std::size_t>(kind - 1)];
        if (!lines.empty()) emit log_lines(kind, lines);
    }
}

} // namespace vv::console
