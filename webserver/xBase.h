#pragma once
// The server's toolkit: collections, its own thread class, the connection
// socket, the byte collector that splits a request or a CGI program's output
// into header lines and body, and the header records.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vv::web {

// An owning list of objects, at most 32768 of them. The list operations do
// not lock; callers take lock() around them where the list is shared.
template <class T>
class TColl {
public:
    static constexpr std::size_t kMaxEntries = 32768;
    virtual ~TColl() = default;
    std::mutex& lock() { return lock_; }
    std::size_t count() const { return items_.size(); }
    T* at(std::size_t i) const { return items_[i].get(); }
    // Inserts at `index`; false when the list is full.
    bool at_insert(std::size_t index, std::unique_ptr<T> item) {
        if (items_.size() >= kMaxEntries) return false;
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return true;
    }
    bool insert(std::unique_ptr<T> item) { return at_insert(items_.size(), std::move(item)); }
    void free_all() { items_.clear(); }

protected:
    std::vector<std::unique_ptr<T>> items_;

private:
    std::mutex lock_;
};

// A TColl ordered by a key taken from each entry.
template <class T, class Key>
class TSortedColl : public TColl<T> {
public:
    bool duplicates = false;
    // Binary search: true when found; `index` is the position found or the
    // insertion position.
    bool search(const Key& key, std::size_t& index) const {
        auto it = std::lower_bound(this->items_.begin(), this->items_.end(), key,
                                   [this](const std::unique_ptr<T>& e, const Key& k) { return key_of(*e) < k; });
        index = static_cast<std::size_t>(it - this->items_.begin());
        return it != this->items_.end() && !(key < key_of(**it));
    }
    T* find(const Key& key) const {
        std::size_t i;
        return search(key, i) ? this->at(i) : nullptr;
    }
    // Inserts in key order; an equal key is refused unless `duplicates`.
    bool insert_sorted(std::unique_ptr<T> item) {
        std::size_t i;
        if (search(key_of(*item), i) && !duplicates) return false;
        return this->at_insert(i, std::move(item));
    }

protected:
    virtual const Key& key_of(const T& entry) const = 0;
};

// Lines in arrival order, at most 32768 of them.
class TStringColl {
public:
    bool add(std::string line);  // false when full
    bool take_first(std::string& line);
    std::size_t count() const { return lines_.size(); }

private:
    std::deque<std::string> lines_;
};

// No thread could be had for a TThread (the system refused one).
class ThreadStartError : public std::runtime_error {
public:
    ThreadStartError() : std::runtime_error("no thread could be started") {}
};

// Test builds only: when set, every thread start asks it first and fails
// with ThreadStartError when it answers true.
extern bool (*thread_start_refused)();

// The server's own thread: created running or suspended; when it frees itself
// on finishing, nobody may touch the object after resume(); otherwise the
// owner calls wait_for() before destroying it. A body that throws ends its
// thread only, never the process.
class TThread {
public:
    explicit TThread(bool create_suspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    void set_free_on_terminate(bool on) { free_on_terminate_ = on; }
    void resume();  // starts a suspended thread; ThreadStartError when none can be had
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }
    void wait_for();  // waits until the body has ended (not for a self-freeing thread)

protected:
    virtual void execute() = 0;

private:
    static void* entry(void* self);
    unsigned long handle_ = 0;
    bool started_ = false;
    bool free_on_terminate_ = false;
    std::atomic<bool> terminated_{false};
};

class ConnectionList;

// One accepted connection.
class TSocket {
public:
    TSocket(int fd, std::uint32_t peer_address, std::uint16_t peer_port);
    // A TSocket for an accepted descriptor, which is closed when none can be made.
    static std::unique_ptr<TSocket> adopt(int fd, std::uint32_t peer_address, std::uint16_t peer_port);
    // Unregisters from the connection list, closes the socket.
    ~TSocket();
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    long receive(char* buffer, std::size_t size);   // 0 on end or error
    std::size_t send(const char* data, std::size_t size, bool more = false);
    // Sends `size` bytes of an open file from its start; the count sent.
    std::int64_t send_file(int file, std::int64_t size);
    std::size_t send_text(std::string_view text) { return text.empty() ? 0 : send(text.data(), text.size()); }
    void shutdown();
    // Ends sending, then reads and drops what the client still sends, for up
    // to `ms` (0: what has arrived) or until it closes, so that closing does
    // not reset the connection before the client has read its answer.
    void linger(int ms);

    int fd() const { return fd_; }
    std::uint32_t peer_address() const { return peer_address_; }
    std::uint16_t peer_port() const { return peer_port_; }
    int last_error() const { return last_error_; }

    // Reaper ticks since the last send or receive; -1 once the reaper has shut it down.
    std::atomic<int> idle{0};
    ConnectionList* registered_in = nullptr;

private:
    int fd_;
    std::uint32_t peer_address_;
    std::uint16_t peer_port_;
    int last_error_ = 0;
};

// Collects received bytes: header lines (ended by CR LF), the empty line that
// ends them, then the body.
class TCollector {
public:
    enum class Limit { None, HeaderTooLarge };
    // `max_header_bytes` and `max_lines` bound the header block (0: unbounded
    // apart from the list's own limit).
    TCollector(std::size_t max_header_bytes, std::size_t max_lines)
        : max_header_bytes_(max_header_bytes), max_lines_(max_lines) {}
    // Feeds bytes; false when the header block passes its bounds.
    bool add(const char* data, std::size_t count);
    bool take_first_line(std::string& line) { return lines_.take_first(line); }
    void set_expected_length(std::int64_t n) {
        expected_length_ = n;
        recompute();
    }
    std::int64_t expected_length() const { return expected_length_; }
    bool headers_complete() const { return headers_complete_; }
    bool headers_parsed = false;
    bool body_complete() const { return body_complete_; }
    std::string& body() { return body_; }

private:
    void recompute() { body_complete_ = static_cast<std::int64_t>(body_.size()) >= expected_length_; }
    TStringColl lines_;
    std::string line_;
    bool headers_complete_ = false;
    std::int64_t expected_length_ = 0;
    std::string body_;
    bool body_complete_ = true;
    std::size_t header_bytes_ = 0;
    std::size_t max_header_bytes_, max_lines_;
};

// A record of header fields, in their wire order; empty means absent.
class HeaderRecord {
public:
    explicit HeaderRecord(const std::vector<std::string_view>& names)
        : names_(names), values_(names.size()) {}
    // `upper_name` in capitals; true when the record has that field.
    bool set_by_name(std::string_view upper_name, std::string value);
    std::string& operator[](std::string_view wire_name);
    const std::string& operator[](std::string_view wire_name) const;
    void clear();  // every field empty
    // Appends "Name: value\r\n" for each non-empty field among the first
    // `count` fields (all when count is larger).
    void append_fields(std::string& out, std::size_t count = SIZE_MAX) const;

private:
    std::size_t index_of(std::string_view wire_name) const;
    const std::vector<std::string_view>& names_;
    std::vector<std::string> values_;
};

struct TGeneralHeader : HeaderRecord {
    TGeneralHeader();
};
struct TRequestHeader : HeaderRecord {
    TRequestHeader();
};
struct TResponseHeader : HeaderRecord {
    TResponseHeader();
};
struct TEntityHeader : HeaderRecord {
    TEntityHeader();
    static constexpr std::size_t kSentFields = 15;  // Status and Location are never sent from here
    std::string entity_body;
    std::int64_t content_length = 0;
};

// The active connection list with its live-connection count, and the idle
// reaper's wait time, all under one lock.
class ConnectionList {
public:
    explicit ConnectionList(int tick_ms) : tick_ms_(tick_ms) {}
    // An accepted connection: the first one starts the reaper's ticks. False
    // (nothing counted) when `ceiling` connections are live already.
    bool count_new_connection(int ceiling);
    void register_socket(TSocket& socket);
    // Called as a TSocket goes: removes it, one fewer live connection.
    void release(TSocket& socket);
    // Calls `f(TSocket&)` for every listed socket under the lock.
    template <class F>
    void for_each(F f) {
        std::lock_guard<std::mutex> g(lock_);
        for (TSocket* s : sockets_) f(*s);
    }
    bool empty();
    // Waits up to `ms` for the list to become empty.
    bool wait_empty(int ms);
    // The reaper's wait: returns after its wait time (tick while connections
    // live, infinite otherwise) or when woken; false when told to end.
    bool reaper_wait();
    void end_reaper();

private:
    std::mutex lock_;
    std::condition_variable changed_, reaper_wake_;
    std::vector<TSocket*> sockets_;
    int live_ = 0;
    int tick_ms_;
    bool reaper_wait_infinite_ = true;
    bool reaper_woken_ = false;
    bool reaper_end_ = false;
};

// Small text helpers.
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);
bool all_digits(std::string_view s);  // non-empty, digits only
// A decimal number of digits only, else 0 (also for an empty text); more
// digits than fit give INT64_MAX.
std::int64_t digits_value(std::string_view s);
// The four bytes of an address (network order) joined by ".".
std::string address_text(std::uint32_t address);

} // namespace vv::web
