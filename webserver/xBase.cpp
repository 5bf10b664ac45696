/*
 * Implements the server's base toolkit: bounded line lists, a pthread-based thread class, the
 * connection socket, the shared connection list that also paces the idle reaper, the byte
 * collector and the header records. A TSocket is listed in a ConnectionList through
 * register_socket and leaves it in its destructor before its descriptor closes. The list's live
 * count switches the reaper between ticking and sleeping. A self-freeing TThread is deleted by its
 * own system thread after execute(), and that thread may then run the next resumed self-freeing
 * body instead of ending.
 */
#include "webserver/xBase.h"

#include <chrono>
#include <pthread.h>
#include <stdexcept>

#include "platform/sockets.h"

namespace vv::web {

// ---- TStringColl ----

bool TStringColl::add(std::string line) {
    // The bound is the same 32768 as TColl's, so a header block can never hold more lines than an
    // owning list could.
    if (lines_.size() >= TColl<int>::kMaxEntries) return false;
    lines_.push_back(std::move(line));
    return true;
}

bool TStringColl::take_first(std::string& line) {
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    return true;
}

// ---- TThread ----

namespace {
// Each connection thread gets 256 KiB of stack instead of the system default.
constexpr std::size_t kThreadStack = 256 * 1024;
}

TThread::TThread(bool create_suspended) {
    (void)create_suspended;  // a thread starts only at resume(); creating it running means resume() at once
}

TThread::~TThread() = default;

// A system thread whose self-freeing body has ended waits a few seconds for
// the next self-freeing thread to be resumed and runs that one's body, so
// that a burst of short connections does not create and end a system thread
// for each; the thread objects are one per connection all the same.
namespace {
struct ParkedThreads {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<TThread*> handed;  // resumed, waiting for a parked thread to pick them up
    std::size_t parked = 0;       // threads waiting
};
// Never destroyed: parked threads may still wait while the process ends.
ParkedThreads& parked_threads() {
    static auto* p = new ParkedThreads;
    return *p;
}
// A finished self-freeing thread stays parked this long before its system thread ends.
constexpr auto kParkTime = std::chrono::seconds(5);

// The next body to run, or nullptr when none came within kParkTime.
TThread* wait_for_next() {
    ParkedThreads& p = parked_threads();
    std::unique_lock<std::mutex> g(p.lock);
    // Counting itself parked before waiting lets hand_to_parked see it; the predicate also covers
    // spurious wakeups.
    ++p.parked;
    p.wake.wait_for(g, kParkTime, [&p] { return !p.handed.empty(); });
    --p.parked;
    if (p.handed.empty()) return nullptr;
    TThread* next = p.handed.front();
    p.handed.pop_front();
    return next;
}

// Gives `t` to a waiting thread; false when none waits.
bool hand_to_parked(TThread* t) {
    ParkedThreads& p = parked_threads();
    {
        std::lock_guard<std::mutex> g(p.lock);
        // A hand-off succeeds only while more threads wait than bodies are queued: with 2 parked
        // and 1 handed, `t` is queued; with 1 parked and 1 handed, a new system thread must be
        // made.
        if (p.parked <= p.handed.size()) return false;
        p.handed.push_back(t);
    }
    // Notified after the lock is released, so the woken thread does not block on it at once.
    p.wake.notify_one();
    return true;
}
} // namespace

// Null unless a test sets it.
bool (*thread_start_refused)() = nullptr;

void* TThread::entry(void* self) {
    auto* t = static_cast<TThread*>(self);
    for (;;) {
        // The bodies catch what they can answer; whatever still escapes ends
        // this body only.
        try {
            t->execute();
        } catch (...) {
        }
        // A thread that is not self-freeing runs its body once; its owner joins it and deletes the
        // object.
        if (!t->free_on_terminate_) return nullptr;
        delete t;
        // `t` is deleted before the next body is sought, so the object is gone even if this system
        // thread then ends.
        if (!(t = wait_for_next())) return nullptr;
    }
}

void TThread::resume() {
    // A second resume() does nothing.
    if (started_) return;
    if (thread_start_refused && thread_start_refused()) throw ThreadStartError();
    // started_ is set before the hand-off because a parked thread may run and delete this object
    // at once; nothing touches it after a successful hand-off.
    started_ = true;
    if (free_on_terminate_ && hand_to_parked(this)) return;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kThreadStack);
    bool detach = free_on_terminate_;
    if (detach) pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    int rc = pthread_create(&handle, &attr, &TThread::entry, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // The object stays unstarted, so a later resume() may try again.
        started_ = false;
        throw ThreadStartError();
    }
    // A detached thread keeps no handle, so wait_for() does nothing for it.
    if (!detach) handle_ = handle;
}

void TThread::wait_for() {
    // Joining clears the handle, so a second wait_for() returns at once.
    if (started_ && handle_) {
        pthread_join(static_cast<pthread_t>(handle_), nullptr);
        handle_ = 0;
    }
}

// ---- TSocket ----

TSocket::TSocket(int fd, std::uint32_t peer_address, std::uint16_t peer_port)
    : fd_(fd), peer_address_(peer_address), peer_port_(peer_port) {}

// If the TSocket cannot be allocated, the descriptor is closed before the exception goes on, so it
// is never leaked.
std::unique_ptr<TSocket> TSocket::adopt(int fd, std::uint32_t peer_address, std::uint16_t peer_port) {
    try {
        return std::make_unique<TSocket>(fd, peer_address, peer_port);
    } catch (...) {
        platform::close_socket(fd);
        throw;
    }
}

TSocket::~TSocket() {
    // Leave the list first, so that the reaper never shuts down a closed
    // (and possibly reused) descriptor.
    if (registered_in) registered_in->release(*this);
    platform::close_socket(fd_);
}

long TSocket::receive(char* buffer, std::size_t size) {
    long n = platform::receive_bytes(fd_, buffer, size);
    // Any activity resets the idle count unless the reaper has already shut the socket down (-1),
    // which stays marked.
    if (idle.load(std::memory_order_relaxed) >= 0) idle.store(0, std::memory_order_relaxed);
    if (n < 0) {
        // errno is kept in last_error_ while the caller sees only 0, the same as end of stream.
        last_error_ = errno;
        return 0;
    }
    return n;
}

std::size_t TSocket::send(const char* data, std::size_t size, bool more) {
    // Data goes out in 16 KiB pieces; all but the last carry the "more" hint. For 40000 bytes:
    // 16384, 16384, then 7232 with the hint only if the caller asked.
    constexpr std::size_t kPiece = 16384;
    std::size_t total = 0;
    while (total < size) {
        std::size_t piece = std::min(kPiece, size - total);
        long n = platform::send_bytes(fd_, data + total, piece, more || total + piece < size);
        if (idle.load(std::memory_order_relaxed) >= 0) idle.store(0, std::memory_order_relaxed);
        if (n < 0) {
            last_error_ = errno;
            break;
        }
        total += static_cast<std::size_t>(n);
        // A short write ends the loop; the caller sees the count actually sent.
        if (static_cast<std::size_t>(n) < piece) break;
    }
    return total;
}

std::int64_t TSocket::send_file(int file, std::int64_t size) {
    constexpr std::size_t kPiece = 65536;
    std::int64_t offset = 0;
    while (offset < size) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(kPiece, size - offset));
        long n = platform::send_file_bytes(fd_, file, offset, piece);
        if (idle.load(std::memory_order_relaxed) >= 0) idle.store(0, std::memory_order_relaxed);
        if (n < 0) {
            last_error_ = errno;
            break;
        }
        if (n == 0) break;  // the file is shorter than announced
    }
    return offset;
}

void TSocket::shutdown() { platform::shutdown_socket(fd_); }

void TSocket::linger(int ms) {
    // Only the sending side is shut, so the client sees the end of the answer while its late bytes
    // can still be read.
    platform::shutdown_sending(fd_);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buffer[8192];
    do {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The wait is bounded by the time left; with ms 0 this polls once, and the loop condition
        // then ends it.
        if (!platform::wait_readable(fd_, static_cast<int>(std::max<long long>(0, left.count())))) return;
        // End of stream or an error stops the draining early.
        if (platform::receive_bytes(fd_, buffer, sizeof buffer) <= 0) return;
    } while (std::chrono::steady_clock::now() < end);
}

// ---- ConnectionList ----

bool ConnectionList::count_new_connection(int ceiling) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> g(lock_);
        // At the ceiling nothing is counted: with ceiling 100 and 100 live, the call returns false
        // and live_ stays 100.
        if (live_ >= ceiling) return false;
        if (live_ == 0) {
            // The first live connection switches the reaper from sleeping to ticking.
            reaper_wait_infinite_ = false;
            reaper_woken_ = wake = true;
        }
        ++live_;
    }
    // Woken after the lock is free, the reaper does not block on it at once.
    if (wake) reaper_wake_.notify_one();
    return true;
}

void ConnectionList::register_socket(TSocket& socket) {
    std::lock_guard<std::mutex> g(lock_);
    sockets_.push_back(&socket);
    socket.registered_in = this;
}

void ConnectionList::release(TSocket& socket) {
    std::unique_lock<std::mutex> g(lock_);
    auto it = std::find(sockets_.begin(), sockets_.end(), &socket);
    if (it != sockets_.end()) sockets_.erase(it);
    // The count is clamped at 0. Reaching it sends the reaper back to an infinite wait, which
    // applies from its next reaper_wait().
    if (--live_ <= 0) {
        live_ = 0;
        reaper_wait_infinite_ = true;
    }
    g.unlock();
    // Waiters in wait_empty are notified after the lock is released.
    changed_.notify_all();
}

bool ConnectionList::empty() {
    std::lock_guard<std::mutex> g(lock_);
    return sockets_.empty();
}

bool ConnectionList::wait_empty(int ms) {
    std::unique_lock<std::mutex> g(lock_);
    return changed_.wait_for(g, std::chrono::milliseconds(ms), [this] { return sockets_.empty(); });
}

bool ConnectionList::reaper_wait() {
    std::unique_lock<std::mutex> g(lock_);
    if (reaper_end_) return false;
    auto woken = [this] { return reaper_woken_ || reaper_end_; };
    if (reaper_wait_infinite_)
        reaper_wake_.wait(g, woken);
    else
        reaper_wake_.wait_for(g, std::chrono::milliseconds(tick_ms_), woken);
    // A wake counts once; the next wait blocks again until the next wake or tick.
    reaper_woken_ = false;
    return !reaper_end_;
}

void ConnectionList::end_reaper() {
    std::lock_guard<std::mutex> g(lock_);
    reaper_end_ = true;
    reaper_wake_.notify_all();
}

// ---- TCollector ----

bool TCollector::add(const char* data, std::size_t count) {
    std::size_t i = 0;
    // Header bytes are scanned one by one, and only CR LF ends a line: a bare LF stays in the
    // line. The blank line's bytes count toward max_header_bytes too.
    while (!headers_complete_ && i < count) {
        char c = data[i++];
        ++header_bytes_;
        if (max_header_bytes_ && header_bytes_ > max_header_bytes_) return false;
        if (c == '\n' && !line_.empty() && line_.back() == '\r') {
            line_.pop_back();
            if (line_.empty()) {
                headers_complete_ = true;
            } else {
                if (max_lines_ && lines_.count() >= max_lines_) return false;
                if (!lines_.add(std::move(line_))) return false;
                line_.clear();
            }
        } else {
            line_.push_back(c);
        }
    }
    // The bytes after the blank line are body. For "GET / HTTP/1.0\r\n\r\nab" the result is one
    // line and body "ab".
    if (i < count) body_.append(data + i, count - i);
    recompute();
    return true;
}

// ---- Header records ----

namespace {
// The records keep a reference to these lists, so they stay at namespace scope for the program's
// life.
const std::vector<std::string_view> kGeneralNames = {"Cache-Control", "Connection", "Date", "Pragma",
                                                     "Transfer-Encoding", "Upgrade", "Via"};
const std::vector<std::string_view> kRequestNames = {
    "Accept", "Accept-Charset", "Accept-Encoding", "Accept-Language", "Authorization", "From",
    "Host", "If-Modified-Since", "If-Match", "If-None-Match", "If-Range", "If-Unmodified-Since",
    "Max-Forwards", "Proxy-Authorization", "Range", "Referer", "User-Agent", "Cookie"};
const std::vector<std::string_view> kResponseNames = {"Age", "Location", "Proxy-Authenticate", "Public",
                                                      "Retry-After", "Server", "Vary", "Warning",
                                                      "WWW-Authenticate"};
// Status and Location come last here, so the first kSentFields (15) names end at Set-Cookie and
// leave those two out.
const std::vector<std::string_view> kEntityNames = {
    "Allow", "Content-Base", "Content-Encoding", "Content-Language", "Content-Length",
    "Content-Location", "Content-MD5", "Content-Range", "Content-Type", "ETag", "Expires",
    "Last-Modified", "Accept-Ranges", "Content-Disposition", "Set-Cookie", "Status", "Location"};

bool equal_upper(std::string_view wire, std::string_view upper) {
    if (wire.size() != upper.size()) return false;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        char c = wire[i];
        // Only the wire name is uppercased; `upper` must already be capitals, so "Content-Type"
        // matches "CONTENT-TYPE".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != upper[i]) return false;
    }
    return true;
}
} // namespace

TGeneralHeader::TGeneralHeader() : HeaderRecord(kGeneralNames) {}
TRequestHeader::TRequestHeader() : HeaderRecord(kRequestNames) {}
TResponseHeader::TResponseHeader() : HeaderRecord(kResponseNames) {}
TEntityHeader::TEntityHeader() : HeaderRecord(kEntityNames) {}

// The first field with that name is set.
bool HeaderRecord::set_by_name(std::string_view upper_name, std::string value) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (equal_upper(names_[i], upper_name)) {
            values_[i] = std::move(value);
            return true;
        }
    return false;
}

std::size_t HeaderRecord::index_of(std::string_view wire_name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == wire_name) return i;
    // Access by wire name is exact and case-sensitive; a name the record lacks is a logic error,
    // not an empty field.
    throw std::logic_error("no header field " + std::string(wire_name));
}

std::string& HeaderRecord::operator[](std::string_view wire_name) { return values_[index_of(wire_name)]; }
const std::string& HeaderRecord::operator[](std::string_view wire_name) const {
    return values_[index_of(wire_name)];
}

void HeaderRecord::clear() {
    for (std::string& v : values_) v.clear();
}

void HeaderRecord::append_fields(std::string& out, std::size_t count) const {
    for (std::size_t i = 0; i < names_.size() && i < count; ++i) {
        if (values_[i].empty()) continue;
        out.append(names_[i]);
        out.append(": ");
        out.append(values_[i]);
        out.append("\r\n");
    }
}

// ---- text helpers ----

std::string upper_ascii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string lower_ascii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::int64_t digits_value(std::string_view s) {
    if (!all_digits(s)) return 0;
    // Eighteen digits always fit in int64_t, so a longer text gives INT64_MAX even when it is
    // leading zeros.
    if (s.size() > 18) return INT64_MAX;
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

std::string address_text(std::uint32_t address) {
    // Bytes are read in memory order, so a network-order address prints its first octet first.
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

} // namespace vv::web
