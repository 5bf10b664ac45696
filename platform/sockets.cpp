/*
 * Wraps the POSIX and Linux socket calls used for IPv4 TCP: creating, binding and listening on a
 * server socket, accepting connections, sending, receiving and polling, and the name look-ups.
 * Blocking calls are repeated when a signal interrupts them (EINTR), so callers see only real
 * results or errors, with the reason left in errno. A listener is made by tcp_socket, bind_socket
 * and listen_socket in that order. Its accept loop ends through set_accept_timeout or
 * wake_listener. Addresses go in and out in network byte order, and ports in host order.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vv::platform {

std::string error_text(int code) {
    char buffer[256];
    // GNU strerror_r returns the text (possibly not in buffer).
    return strerror_r(code, buffer, sizeof buffer);
}

// Raises the soft descriptor limit to the hard one, for example from 1024 to 4096. Both the read
// and the write fail silently, which leaves the limit as it was.
void raise_open_file_limit() {
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
}

// SOCK_CLOEXEC keeps the descriptor out of programs the process executes. SO_REUSEADDR lets a
// restarted server bind a port that old connections still hold in TIME_WAIT. A failed socket
// returns -1 with errno set.
int tcp_socket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    return fd;
}

// The address is copied as given, in network order. Only the port is converted. Port 0 lets the
// system pick one, which local_port then reads back.
bool bind_socket(int fd, std::uint32_t address, std::uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address;
    return ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
}

bool listen_socket(int fd, int backlog) { return ::listen(fd, backlog) == 0; }

std::uint16_t local_port(int fd) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

int accept_connection(int fd, std::uint32_t& peer_address, std::uint16_t& peer_port) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    int c;
    // A connection that the client dropped before it was accepted (ECONNABORTED) and signal
    // interruptions are retried. EAGAIN from the accept time-out, or the error after
    // wake_listener, ends the loop with -1.
    do {
        c = ::accept4(fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    } while (c < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (c < 0) return -1;
    // TCP_NODELAY turns off Nagle's delay, so short replies leave at once instead of waiting for
    // more bytes.
    int on = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The connection would inherit the listening socket's accept time-out
    // as its receive time-out.
    timeval none{0, 0};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    // The peer address stays in network order, like the addresses this file takes.
    peer_address = sa.sin_addr.s_addr;
    peer_port = ntohs(sa.sin_port);
    return c;
}

void set_accept_timeout(int fd, int ms) {
    // Splits milliseconds into seconds and microseconds, for example 2500 into {2, 500000}. A
    // value of 0 means no time-out.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void wake_listener(int fd) { ::shutdown(fd, SHUT_RDWR); }

long receive_bytes(int fd, char* buffer, std::size_t size) {
    long n;
    // Retries only EINTR. A return of 0 means the peer closed its side, and a short count is
    // normal.
    do {
        n = ::recv(fd, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

long send_bytes(int fd, const char* data, std::size_t size, bool more) {
    long n;
    do {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process. MSG_MORE asks the kernel to hold the bytes until more
        // follow.
        n = ::send(fd, data, size, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
    } while (n < 0 && errno == EINTR);
    return n;
}

long send_file_bytes(int fd, int file_fd, std::int64_t& offset, std::size_t size) {
    // sendfile advances `at` by the bytes it sent. Copying it back lets the caller repeat the call
    // for the rest after a partial send.
    off_t at = static_cast<off_t>(offset);
    long n;
    do {
        n = ::sendfile(fd, file_fd, &at, size);
    } while (n < 0 && errno == EINTR);
    offset = static_cast<std::int64_t>(at);
    return n;
}

void shutdown_socket(int fd) { ::shutdown(fd, SHUT_RDWR); }

void shutdown_sending(int fd) { ::shutdown(fd, SHUT_WR); }

// Follows poll's rules: a timeout of -1 waits without limit and 0 only checks. POLLIN is also
// reported at end of stream, and then receive_bytes returns 0.
bool wait_readable(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeout_ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

// Negative descriptors are skipped, so the -1 of a failed tcp_socket or accept_connection can be
// passed straight in.
void close_socket(int fd) {
    if (fd >= 0) ::close(fd);
}

bool first_interface_address(std::uint32_t& address) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    // `found` in the loop condition stops the walk at the first match, and the list is still freed
    // afterwards.
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        std::uint32_t a = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        if ((ntohl(a) >> 24) == 127) continue;
        address = a;
        found = true;
    }
    ::freeifaddrs(list);
    return found;
}

std::string name_of_address(std::uint32_t address) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    char host[NI_MAXHOST];
    // NI_NAMEREQD makes the call fail when no name is registered, instead of returning the numeric
    // address as text, so empty always means no name.
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return {};
    return host;
}

bool first_address_of_name(const std::string& name, std::uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // The hints limit results to IPv4 stream addresses. Only the first entry of the list is used.
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list) return false;
    address = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(list);
    return true;
}

} // namespace vv::platform
