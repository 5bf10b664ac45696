#pragma once
// TCP over IPv4 for the web server: a listening socket, accepted connections,
// sends and receives, and the two name look-ups of the host-name cache.
// Functions that fail return -1 (or false) and leave the reason in errno.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vv::platform {

// The system's text for an error number.
std::string error_text(int code);

// Lets the process open as many descriptors as the system allows it.
void raise_open_file_limit();
int tcp_socket();                                          // a new IPv4 stream socket
bool bind_socket(int fd, std::uint32_t address, std::uint16_t port);  // address in network order
bool listen_socket(int fd, int backlog);
std::uint16_t local_port(int fd);                          // 0 when unknown
// Accepts one connection, which waits for its bytes without a time limit;
// -1 when accepting fails (also after wake_listener).
int accept_connection(int fd, std::uint32_t& peer_address, std::uint16_t& peer_port);
// Makes accept_connection on `fd` give up with EAGAIN after `ms` without a connection.
void set_accept_timeout(int fd, int ms);
// Makes a thread blocked in accept_connection on `fd` return (the socket
// stays open; close it afterwards).
void wake_listener(int fd);

// Receives up to `size` bytes; 0 at end of stream, -1 on error.
long receive_bytes(int fd, char* buffer, std::size_t size);
// Sends up to `size` bytes in one call; -1 on error. `more` tells the system
// that further bytes follow at once (it may wait to fill a packet).
long send_bytes(int fd, const char* data, std::size_t size, bool more = false);
// Sends up to `size` bytes of file `file_fd` from `offset` in one call,
// advancing `offset`; -1 on error.
long send_file_bytes(int fd, int file_fd, std::int64_t& offset, std::size_t size);
void shutdown_socket(int fd);  // both directions
void shutdown_sending(int fd);
// Waits up to `timeout_ms` for bytes (or the end) to arrive; false on time-out.
bool wait_readable(int fd, int timeout_ms);
void close_socket(int fd);

// The first IPv4 address, other than a loopback one, of a network interface
// that is up (network order); false when there is none.
bool first_interface_address(std::uint32_t& address);

// Reverse look-up of an address (network order): the name, or empty.
std::string name_of_address(std::uint32_t address);
// Forward look-up: the first IPv4 address of `name`, false when none.
bool first_address_of_name(const std::string& name, std::uint32_t& address);

} // namespace vv::platform
