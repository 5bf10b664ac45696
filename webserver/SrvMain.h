#pragma once
// The HTTP side of the server: the run-time state shared by its threads, the
// request record, the connection thread, routing, files, CGI programs,
// assembling the answer, and the four log kinds.
#include <atomic>
#include <cstdint>
#include <memory>
#include <sys/stat.h>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "webserver/server_host.h"
#include "webserver/xBase.h"

namespace vv::web {

inline constexpr const char* kServerSoftware = "Brisklet/1.9";
inline constexpr const char* kServerName = "Varnholt S.R.L.";

// Bounds of one request (answered 400, or 413 for the body).
inline constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
inline constexpr std::size_t kMaxHeaderLines = 100;
inline constexpr std::int64_t kMaxBodyBytes = 16 * 1024 * 1024;
// How long a connection whose request body was not read is drained after
// its answer before it closes.
inline constexpr int kLingerMs = 1000;

// ---- caches and tables ----

struct THostCache {
    std::uint32_t address;
    std::string name;
};
class THostCacheColl : public TSortedColl<THostCache, std::uint32_t> {
protected:
    const std::uint32_t& key_of(const THostCache& e) const override { return e.address; }
};

struct TRootCache {
    std::string folder;  // as requested, with backslashes: "\" or "\news\"
    std::string file;    // native path found
    bool is_cgi;
};
class TRootCacheColl : public TSortedColl<TRootCache, std::string> {
protected:
    const std::string& key_of(const TRootCache& e) const override { return e.folder; }
};

struct TContentType {
    std::string extension;  // small letters, no dot
    std::string type;
};
class TContentTypeColl : public TSortedColl<TContentType, std::string> {
public:
    // Built from the system's registrations; the first one of an extension wins.
    void build();
    // The type for a file path's extension; "text/plain" when unknown.
    std::string type_of(const std::string& path) const;

protected:
    const std::string& key_of(const TContentType& e) const override { return e.extension; }
};

// The contents of small static files, kept between requests. An entry is
// used only while the file's status (device, inode, size, modification and
// change times) is what it was when the entry was read; files changed in the
// last seconds are not kept, as a change within the same clock tick would
// leave their times alone.
class StaticFileCache {
public:
    static constexpr std::int64_t kMaxFile = 256 * 1024;
    static constexpr std::size_t kMaxBytes = 32 * 1024 * 1024;
    std::shared_ptr<const std::string> find(const std::string& path, const struct stat& st) const;
    void keep(const std::string& path, const struct stat& st, std::shared_ptr<const std::string> content);

private:
    struct Entry {
        std::uint64_t device, inode;
        std::int64_t size, modified_s, modified_ns, changed_s, changed_ns;
        std::shared_ptr<const std::string> content;
    };
    static Entry status_of(const struct stat& st);
    mutable std::shared_mutex lock_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t bytes_ = 0;
};

// ---- logs ----

class ServerLogs {
public:
    ServerLogs(ServerHost& host, long utc_offset_seconds)
        : host_(host), host_wants_lines_(host.wants_log_lines()), offset_(utc_offset_seconds) {}
    ~ServerLogs() { close(); }
    // Opens the four files in `folder` (native path); false with errno set on failure.
    bool open(const std::string& folder);
    // Opens the four files anew in the same folder and puts them in place of
    // the open ones without a gap for writers (after log rotation moved them
    // aside); false with errno set when one cannot be opened (the files in use
    // then stay).
    bool reopen();
    void close();

    void access(const std::string& host, const std::string& method, const std::string& path,
                const std::string& version, std::int64_t bytes_or_minus1, int status);
    void error(const std::string& text);
    void referer(const std::string& referer, const std::string& path);
    void agent(const std::string& user_agent);

    // "[07 Mar 2003:15:04:09 -0500]" for a time (seconds since 1970).
    std::string time_stamp(std::int64_t t) const;

private:
    void write_line(int& fd, const std::string& line);
    // Writes the line and hands it to the host, under `lock` when the host takes lines.
    void emit(std::mutex& lock, int& fd, const std::string& line, void (ServerHost::*to_host)(const std::string&));
    ServerHost& host_;
    bool host_wants_lines_;
    long offset_;
    std::mutex access_lock_, error_lock_, referer_lock_, agent_lock_;
    int access_fd_ = -1, error_fd_ = -1, referer_fd_ = -1, agent_fd_ = -1;
    std::string folder_;
};

// ---- limits of the whole server ----

// The request bodies held in memory for CGI programs, all connections
// together, stay under a ceiling.
class BodyAllowance {
public:
    explicit BodyAllowance(std::int64_t ceiling) : ceiling_(ceiling) {}
    bool take(std::int64_t bytes);  // false (nothing taken) when over the ceiling
    void give_back(std::int64_t bytes) { held_ -= bytes; }

private:
    std::atomic<std::int64_t> held_{0};
    std::int64_t ceiling_;
};

// A request's part of the allowance, given back when the request ends.
class BodyShare {
public:
    BodyShare() = default;
    ~BodyShare();
    BodyShare(const BodyShare&) = delete;
    BodyShare& operator=(const BodyShare&) = delete;
    bool take(BodyAllowance& from, std::int64_t bytes);

private:
    BodyAllowance* from_ = nullptr;
    std::int64_t bytes_ = 0;
};

// How long a connection thread that has ended its connection waits for the
// next one before it ends.
inline constexpr int kAcceptWaitMs = 5000;

// A whole error-page answer of the status alone, for when there is no room
// for more (503) or no memory to make one (500).
std::string short_answer(int code);

// The connection threads waiting on the listening socket for their next
// connection. While one waits, the accept loop leaves the connections to
// them, so that no connection needs a hand-over to another thread.
class Acceptors {
public:
    void enter();
    void leave();
    // Waits up to `ms` until no connection thread waits; true when none does.
    bool wait_none(int ms);

private:
    std::mutex lock_;
    std::condition_variable none_;
    int waiting_ = 0;
};

// ---- the run-time state of one server start ----

struct ServerRuntime {
    ServerRuntime(ServerHost& h, const ReaperTimings& t, const ServerLimits& l, long utc_offset)
        : host(h), timings(t), limits(l), connections(t.tick_ms), bodies(l.body_memory_bytes),
          logs(h, utc_offset) {}
    ServerHost& host;
    ReaperTimings timings;
    ServerLimits limits;
    std::string install_root;  // native, absolute
    std::string web_root;      // native, absolute, no trailing "/"
    std::uint16_t port = 0;
    std::uint32_t address = 0;  // network order; 0 = all interfaces
    std::atomic<bool> stop{false};
    ConnectionList connections;
    BodyAllowance bodies;
    THostCacheColl host_names;
    TRootCacheColl default_documents;
    TContentTypeColl content_types;
    StaticFileCache static_files;
    ServerLogs logs;
    std::vector<std::string> base_environment;  // the process's own, taken at start
    // Made in advance: sending them needs no memory.
    // The listening socket, once listening; open until no connection thread
    // waits on it any more.
    int listener = -1;
    Acceptors acceptors;
    const std::string busy_answer = short_answer(503);
    const std::string failed_answer = short_answer(500);
};

// ---- one request ----

struct THTTPData {
    std::unique_ptr<TCollector> collector =
        std::make_unique<TCollector>(kMaxHeaderBytes, kMaxHeaderLines);
    std::int64_t file_size = 0;
    std::int64_t file_time = 0;
    int file = -1;
    std::shared_ptr<const std::string> file_content;  // instead of `file`: a kept copy
    int status = 400;
    int version_major = 0, version_minor = 0;
    bool sending_file = false;
    bool error_page = true;
    bool keep_alive = false;
    bool body_unread = false;  // the request's body was left in the connection
    BodyShare body_share;      // what its body holds of the server's allowance
    std::string reason;
    std::string method, uri, version;
    std::string user_name, user_password, auth_type;
    std::string path, parameters, query, index_argument;
    TGeneralHeader request_general;
    TRequestHeader request;
    TEntityHeader request_entity;
    TGeneralHeader answer_general;
    TResponseHeader answer;
    std::unique_ptr<TEntityHeader> answer_entity;

    ~THTTPData();
};

// One connection: reads requests one after another and answers them.
class THTTPServerThread : public TThread {
public:
    THTTPServerThread(std::shared_ptr<ServerRuntime> server, std::unique_ptr<TSocket> socket);
    ServerRuntime& server() { return *server_; }
    TSocket& socket() { return *socket_; }
    // Takes the socket back from a thread that never ran.
    std::unique_ptr<TSocket> release_socket() { return std::move(socket_); }
    std::string host_name;
    std::string address;
    char buffer[8192];

protected:
    void execute() override;

private:
    void serve_connection();
    bool serve_one_request();  // true when the connection stays open
    std::shared_ptr<ServerRuntime> server_;
    std::unique_ptr<TSocket> socket_;
};

// ---- answers ----

struct TAbstractHttpResponseData {
    virtual ~TAbstractHttpResponseData() = default;
    virtual void apply(THTTPData& d) = 0;
};
struct THttpResponseDataFileHandle : TAbstractHttpResponseData {
    explicit THttpResponseDataFileHandle(int fd) : file(fd) {}
    void apply(THTTPData& d) override;
    int file;
};
struct THttpResponseDataFileContent : TAbstractHttpResponseData {
    explicit THttpResponseDataFileContent(std::shared_ptr<const std::string> c) : content(std::move(c)) {}
    void apply(THTTPData& d) override;
    std::shared_ptr<const std::string> content;
};
struct THttpResponseDataEntity : TAbstractHttpResponseData {
    explicit THttpResponseDataEntity(std::unique_ptr<TEntityHeader> e) : entity(std::move(e)) {}
    void apply(THTTPData& d) override;
    std::unique_ptr<TEntityHeader> entity;
};
struct THttpResponseErrorCode : TAbstractHttpResponseData {
    explicit THttpResponseErrorCode(int c) : code(c) {}
    void apply(THTTPData& d) override;
    int code;
};
using Answer = std::unique_ptr<TAbstractHttpResponseData>;

// ---- parsing (Connections and request parsing) ----

// Checks a request line and rewrites its quoted stretches; false when invalid.
bool check_request_line(std::string& line);
// Parses the request line and header lines of `d`'s collector into `d`;
// returns 0 or the failing status (400).
int parse_request_head(THTTPData& d);
bool percent_decode(std::string& text);
std::string host_name_of(ServerRuntime& server, std::uint32_t address);

// An accepted connection joins the server: counted against the connection
// ceiling and registered. False when there is no room for it.
bool admit_connection(ServerRuntime& server, TSocket& socket);
// A connection thread whose connection has ended takes the next one from the
// listening socket itself. Null when none came in time or the server stops.
std::unique_ptr<TSocket> accept_next_connection(ServerRuntime& server);

// ---- responses ----

const char* status_text(int code);  // empty when the table has no such code
std::string http_date(std::int64_t t);
std::int64_t parse_http_date(const std::string& text);  // -1 when malformed

Answer build_answer(THTTPServerThread& thread, THTTPData& d);
// True when a request for `path` (decoded) runs a program, which receives its body.
bool routes_to_program(ServerRuntime& server, const std::string& path);
// The generated body of an error page.
std::string error_page_body(const std::string& status_line, const std::string& reason);
Answer serve_file(const std::string& file, THTTPServerThread& thread, THTTPData& d);
// True when a native path begins with the web root (letter case aside).
bool under_web_root(const ServerRuntime& server, const std::string& file);
// The 404 answer for a file that cannot be opened, with its error-log line.
Answer file_not_found(const std::string& file, THTTPServerThread& thread, int error);
Answer redirect(const std::string& location, THTTPData& d);
// The default document of folder `folder` ("\" or "\news\"): native path and whether it is a program.
std::pair<std::string, bool> default_document(ServerRuntime& server, const std::string& folder);
// Assembles the header block, logs the access and sends the answer; false
// when a file could not be sent whole.
bool assemble_and_send(THTTPServerThread& thread, THTTPData& d);

// ---- CGI programs ----

Answer run_cgi(THTTPServerThread& thread, THTTPData& d, const std::string& program, bool from_default_document);
std::vector<std::string> cgi_environment(THTTPServerThread& thread, const THTTPData& d,
                                         const std::string& extra_path);
// Feeds a program's output; false when its header block is malformed.
bool feed_cgi_output(TCollector& collector, TEntityHeader& answer, const char* data, std::size_t count);

// A web-root-relative system path ("\news\a.html") as a native path,
// matching existing components whatever their letter case.
std::string resolve_in_web_root(const ServerRuntime& server, const std::string& path);

} // namespace vv::web
