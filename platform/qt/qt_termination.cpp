/*
 * Routes SIGINT and SIGTERM into the Qt event loop through a socket pair. The handler writes one
 * byte to one end; a notifier on the other end wakes the loop, which reads the byte and calls the
 * handler.
 */
#include "platform/qt/qt_termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vv::qt {
namespace {

int g_pipe[2] = {-1, -1};

void signal_handler(int) {
    const char b = 1;
    // write is one of the few calls allowed inside a signal handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &b, 1);
}

} // namespace

void on_termination_signal(std::function<void()> handler) {
    // If the pair cannot be made, nothing is installed and both signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char b;
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], &b, 1);
        handler();
    });
    struct sigaction sa {};
    sa.sa_handler = signal_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace vv::qt
