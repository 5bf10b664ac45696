/*
 * Runs an HTTP/1.0 server's per-connection work: a connection thread reads a request head through
 * a collector, parses the request line and header fields into THTTPData, routes the decoded path
 * to a static file, a default document or a CGI program, then assembles and sends the answer.
 * Answers are Answer objects whose apply() moves a file descriptor, kept file content, an entity
 * or a status into THTTPData before assemble_and_send writes the header block and body. Shared
 * state lives in ServerRuntime, and each shared piece is guarded by its own lock or atomic: logs,
 * host-name and default-document caches, the static file cache, the body allowance and the
 * acceptor count. Date helpers format and parse HTTP dates for Last-Modified and
 * If-Modified-Since.
 */
#include "webserver/SrvMain.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/mime_types.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sockets.h"

namespace vv::web {

// ======================================================================
// Text and date helpers
// ======================================================================

namespace {

// Indexed by tm_mon (0 to 11); used both to format dates and to match month names when parsing
// them.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by tm_wday, where 0 is Sunday.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string two(int v) {
    // Values 0 to 99 are built from their two digits, so 7 gives "07"; anything else falls back to
    // "%02d", so 123 gives "123" and -5 gives "-5".
    if (v >= 0 && v < 100) return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Escapes the four characters that would break the error page's title or heading; every other byte
// passes through unchanged.
std::string html_text(std::string_view s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '&': r += "&amp;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

std::string now_http_date() { return http_date(static_cast<std::int64_t>(std::time(nullptr))); }

// The platform's message without trailing characters below "!" and without a trailing ".".
std::string trimmed_error_text(int code) {
    // Drops trailing spaces, control bytes and dots, so a message such as "No such file or
    // directory.\n" becomes "No such file or directory" before it is appended after "reason: " in
    // the error log.
    std::string t = platform::error_text(code);
    while (!t.empty() && (static_cast<unsigned char>(t.back()) < '!' || t.back() == '.')) t.pop_back();
    return t;
}

} // namespace

// Formats in GMT through gmtime_r in the fixed-width form, e.g. 0 gives "Thu, 01 Jan 1970 00:00:00
// GMT"; the year is not padded.
std::string http_date(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return std::string(kDays[tm.tm_wday]) + ", " + two(tm.tm_mday) + " " + kMonths[tm.tm_mon] + " " +
           std::to_string(tm.tm_year + 1900) + " " + two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" +
           two(tm.tm_sec) + " GMT";
}

// Skips everything up to the first space, which is the weekday, then pulls six runs of digits or
// letters: day, month, year, hour, minute, second. Separators between runs are skipped, so "Sun,
// 06 Nov 1994 08:49:37 GMT" and "Sunday, 06-Nov-94 08:49:37 GMT" both parse. Any missing run or
// bad value gives -1.
std::int64_t parse_http_date(const std::string& text) {
    std::size_t i = text.find(' ');
    if (i == std::string::npos) return -1;
    // Skips characters not of the wanted kind, then takes the longest run of that kind. An empty
    // run or one over 9 characters fails, which keeps the later std::stoi calls inside int range.
    auto next_run = [&](bool digits, std::string& out) {
        auto is_wanted = [&](char c) {
            return digits ? (c >= '0' && c <= '9') : ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        };
        while (i < text.size() && !is_wanted(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && is_wanted(text[i])) ++i;
        out = text.substr(start, i - start);
        return !out.empty() && out.size() <= 9;
    };
    std::string day, month, year, h, m, s;
    if (!next_run(true, day) || !next_run(false, month) || !next_run(true, year) || !next_run(true, h) ||
        !next_run(true, m) || !next_run(true, s))
        return -1;
    int mon = -1;
    std::string um = upper_ascii(month);
    // Compares upper-cased, so "nov", "Nov" and "NOV" all give 10.
    for (int k = 0; k < 12; ++k)
        if (um == upper_ascii(kMonths[k])) mon = k;
    if (mon < 0) return -1;
    int y = std::stoi(year);
    // Two-digit years are windowed: 94 gives 1994 and 49 gives 2049.
    if (y < 200) y += y >= 50 ? 1900 : 2000;
    int d = std::stoi(day), hh = std::stoi(h), mm = std::stoi(m), ss = std::stoi(s);
    // Only digits reach here, so no value is negative. A second of 60 is accepted, and day 31 is
    // accepted in every month; timegm then normalizes it, so 31 Feb lands in early March.
    if (d < 1 || d > 31 || hh > 23 || mm > 59 || ss > 60) return -1;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mon;
    tm.tm_mday = d;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    // timegm reads the fields as UTC, matching the GMT that http_date writes.
    return static_cast<std::int64_t>(timegm(&tm));
}

// A linear search over a fixed table; an unknown code gives an empty string, so its status line
// reads e.g. "299 ".
const char* status_text(int code) {
    static const std::pair<int, const char*> table[] = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"},
        {202, "Accepted"}, {203, "Non-Authoritative Information"}, {204, "No Content"},
        {205, "Reset Content"}, {206, "Partial Content"}, {300, "Multiple Choices"},
        {301, "Moved Permanently"}, {302, "Moved Temporarily"}, {303, "See Other"},
        {304, "Not Modified"}, {305, "Use Proxy"}, {400, "Bad Request"}, {401, "Unauthorized"},
        {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {407, "Proxy Authentication Required"},
        {408, "Request Time-out"}, {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"},
        {412, "Precondition Failed"}, {413, "Request Entity Too Large"}, {414, "Request-URI Too Large"},
        {415, "Unsupported Media Type"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"}};
    for (const auto& [c, t] : table)
        if (c == code) return t;
    return "";
}

// ======================================================================
// Content types
// ======================================================================

void TContentTypeColl::build() {
    // Rebuilds from scratch. Registrations with an empty extension or an empty type are skipped.
    free_all();
    for (auto& [ext, type] : platform::content_type_registrations()) {
        if (ext.empty() || type.empty()) continue;
        insert_sorted(std::make_unique<TContentType>(TContentType{ext, type}));  // first one wins
    }
}

// The extension is the text after the last dot, and only when that dot comes after the last slash:
// "/a.b/readme" has none. It is lower-cased before lookup. Without a match the answer is
// "text/plain".
std::string TContentTypeColl::type_of(const std::string& path) const {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        if (const TContentType* t = find(lower_ascii(path.substr(dot + 1)))) return t->type;
    }
    return "text/plain";
}

// ======================================================================
// Logs
// ======================================================================

namespace {
// The order matches the descriptor arrays in open() and reopen().
constexpr const char* kLogNames[] = {"access_log", "error_log", "referer_log", "agent_log"};

int open_log(const std::string& folder, const char* name) {
    // Appends, creating the file with mode 0644 if needed; O_CLOEXEC keeps the log descriptors out
    // of child processes.
    return ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}
} // namespace

// Opens all four logs in order. On the first failure it closes whatever was opened and returns
// false, keeping the errno of the failed open.
bool ServerLogs::open(const std::string& folder) {
    folder_ = folder;
    int* fds[] = {&access_fd_, &error_fd_, &referer_fd_, &agent_fd_};
    for (std::size_t i = 0; i < 4; ++i) {
        *fds[i] = open_log(folder, kLogNames[i]);
        if (*fds[i] < 0) {
            // close() may change errno, so the failing open's value is saved and restored for the
            // caller.
            int e = errno;
            close();
            errno = e;
            return false;
        }
    }
    return true;
}

// Opens all four fresh files before touching anything, so a failure leaves the logs in use
// unchanged.
bool ServerLogs::reopen() {
    int fresh[4] = {-1, -1, -1, -1};
    for (std::size_t i = 0; i < 4; ++i) {
        fresh[i] = open_log(folder_, kLogNames[i]);
        if (fresh[i] < 0) {
            int e = errno;
            for (int& fd : fresh) platform::close_fd(fd);
            errno = e;
            return false;
        }
    }
    // dup2 swaps the file behind each descriptor in one step, so a writer
    // holding the old number writes to the old or the new file, never to a
    // closed one.
    std::pair<std::mutex*, int*> logs[] = {
        {&access_lock_, &access_fd_}, {&error_lock_, &error_fd_}, {&referer_lock_, &referer_fd_}, {&agent_lock_, &agent_fd_}};
    for (std::size_t i = 0; i < 4; ++i) {
        std::lock_guard<std::mutex> g(*logs[i].first);  // not while close() runs
        // A log closed in the meantime (negative descriptor) stays closed. The fresh descriptor is
        // closed either way, since dup2 has already made its own copy.
        if (*logs[i].second >= 0) ::dup2(fresh[i], *logs[i].second);
        platform::close_fd(fresh[i]);
    }
    return true;
}

// Each log is closed under its own lock, so reopen's dup2 and a locked emit never see a descriptor
// half closed.
void ServerLogs::close() {
    for (auto [lock, fd] : {std::pair{&access_lock_, &access_fd_}, std::pair{&error_lock_, &error_fd_},
                            std::pair{&referer_lock_, &referer_fd_}, std::pair{&agent_lock_, &agent_fd_}}) {
        std::lock_guard<std::mutex> g(*lock);
        platform::close_fd(*fd);
    }
}

void ServerLogs::write_line(int& fd, const std::string& line) {
    if (fd < 0) return;  // the server has stopped; the host still gets the line
    // Log lines end in CR LF.
    std::string bytes = line + "\r\n";
    // One write per line on an append-only file: lines never interleave.
    // A full disk loses the line in the file only.
    [[maybe_unused]] ssize_t n = ::write(fd, bytes.data(), bytes.size());
}

// When the host takes no lines, the file write goes unlocked and relies on one write per line.
// When it does take them, the lock makes each file write and host callback happen as one pair, so
// the host sees lines in the same order as the file.
void ServerLogs::emit(std::mutex& lock, int& fd, const std::string& line,
                      void (ServerHost::*to_host)(const std::string&)) {
    if (!host_wants_lines_) {
        write_line(fd, line);
        return;
    }
    std::lock_guard<std::mutex> g(lock);
    write_line(fd, line);
    (host_.*to_host)(line);
}

// Formats "[dd Mon yyyy:hh:mm:ss ±hhmm]" in local time. offset_ counts seconds west of UTC: -3600
// prints "+0100" and 18000 prints "-0500".
std::string ServerLogs::time_stamp(std::int64_t t) const {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    long off = offset_ < 0 ? -offset_ : offset_;
    return "[" + two(tm.tm_mday) + " " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_year + 1900) + ":" +
           two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + " " + (offset_ < 0 ? "+" : "-") +
           two(static_cast<int>(off / 3600)) + two(static_cast<int>(off % 3600 / 60)) + "]";
}

void ServerLogs::access(const std::string& host, const std::string& method, const std::string& path,
                        const std::string& version, std::int64_t bytes, int status) {
    std::string status_part;
    // Statuses below 400 are written as the bare number. From 400 up they are wrapped in percent
    // signs with the reason, e.g. 404 gives "%404 (Not Found)%". A code outside the named ranges,
    // such as 499, gives "%499 ()%".
    if (status < 400) {
        status_part = std::to_string(status);
    } else {
        bool named = (status >= 400 && status <= 415) || (status >= 500 && status <= 505);
        status_part = "%" + std::to_string(status) + " (" + (named ? status_text(status) : "") + ")%";
    }
    // E.g. ^host^ - [stamp] "GET /a.html HTTP/1.0" 200 1234. Negative bytes print "-". A refused
    // busy connection has an empty method and path, so it logs " " between the quotes.
    std::string line = "^" + host + "^ - " + time_stamp(std::time(nullptr)) + " \"" + method + " " + path +
                       (version.empty() ? "" : " " + version) + "\" " + status_part + " " +
                       (bytes < 0 ? std::string("-") : std::to_string(bytes));
    emit(access_lock_, access_fd_, line, &ServerHost::access_line);
}

void ServerLogs::error(const std::string& text) {
    std::string line = time_stamp(std::time(nullptr)) + " " + text;
    emit(error_lock_, error_fd_, line, &ServerHost::error_line);
}

void ServerLogs::referer(const std::string& referer, const std::string& path) {
    std::string line = referer + " -> " + path;
    emit(referer_lock_, referer_fd_, line, &ServerHost::referer_line);
}

void ServerLogs::agent(const std::string& user_agent) {
    emit(agent_lock_, agent_fd_, user_agent, &ServerHost::agent_line);
}

// ======================================================================
// The request
// ======================================================================

THTTPData::~THTTPData() { platform::close_fd(file); }

// Hands the descriptor to d and leaves -1 here, so d alone closes it; the answer becomes a 200
// file answer.
void THttpResponseDataFileHandle::apply(THTTPData& d) {
    d.file = file;
    file = -1;
    d.sending_file = true;
    d.error_page = false;
    d.status = 200;
}

// The content stays shared, so a copy held by the static file cache is not duplicated.
void THttpResponseDataFileContent::apply(THTTPData& d) {
    d.file_content = std::move(content);
    d.sending_file = true;
    d.error_page = false;
    d.status = 200;
}

void THttpResponseDataEntity::apply(THTTPData& d) {
    d.answer_entity = std::move(entity);
    d.error_page = false;
    d.status = 200;
}

// Only the status changes; the rest of d stays as it is, such as a Location set by redirect.
void THttpResponseErrorCode::apply(THTTPData& d) { d.status = code; }

// Refuses control bytes 0 to 9, 11, 12 and 14 to 31, so TAB is refused while CR and LF pass. Bytes
// between double quotes are written as %xx in lower-case hex and the quotes are dropped. This
// keeps a quoted space from splitting the line: GET /a"b c" HTTP/1.0 becomes GET /a%62%20%63
// HTTP/1.0. An unclosed quote fails.
bool check_request_line(std::string& line) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    bool quoted = false;
    for (char ch : line) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 9 || c == 11 || c == 12 || (c >= 14 && c <= 31)) return false;
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    if (quoted) return false;
    line = std::move(out);
    return true;
}

namespace {
// Splits at the first space: `word` before it, `rest` after; false when there is no space.
bool split_word(std::string& rest, std::string& word) {
    std::size_t sp = rest.find(' ');
    if (sp == std::string::npos) {
        // With no space left, the whole rest is the word and the rest becomes empty.
        word = std::move(rest);
        rest.clear();
        return false;
    }
    word = rest.substr(0, sp);
    rest.erase(0, sp + 1);
    return true;
}

// Needs "HTTP/" followed by digits on both sides of the first dot, at most 9 digits each so
// std::stoi stays in range. "HTTP/1.0" gives major 1 and minor 0.
bool parse_version(THTTPData& d) {
    const std::string& v = d.version;
    if (v.compare(0, 5, "HTTP/") != 0) return false;
    std::size_t dot = v.find('.', 5);
    if (dot == std::string::npos) return false;
    std::string major = v.substr(5, dot - 5), minor = v.substr(dot + 1);
    if (!all_digits(major) || !all_digits(minor) || major.size() > 9 || minor.size() > 9) return false;
    d.version_major = std::stoi(major);
    d.version_minor = std::stoi(minor);
    return true;
}
} // namespace

// Returns 0 or 400. The request line must be exactly three words split by single spaces: "GET /
// HTTP/1.0" passes, while "GET /" or "GET  / HTTP/1.0" gives 400.
int parse_request_head(THTTPData& d) {
    TCollector& c = *d.collector;
    std::string line;
    if (!c.take_first_line(line) || !check_request_line(line)) return 400;
    std::string rest = std::move(line), method;
    if (!split_word(rest, method) || rest.empty()) return 400;
    if (!split_word(rest, d.uri) || rest.empty()) return 400;
    split_word(rest, d.version);
    if (!rest.empty()) return 400;
    // Upper-cased, so "get" is handled as GET.
    d.method = upper_ascii(method);
    if (!parse_version(d)) return 400;

    // A header line under 4 characters is refused. The name is the text before the first space,
    // upper-cased and minus its last character; the value is everything after that space. "Host:
    // x" gives "HOST" and "x". A field is offered to the general header, then the request header,
    // and lands in the entity header otherwise.
    while (c.take_first_line(line)) {
        if (line.size() < 4) return 400;
        std::size_t sp = line.find(' ');
        std::string name = upper_ascii(line.substr(0, sp));
        if (!name.empty()) name.pop_back();  // the colon
        std::string value = sp == std::string::npos ? std::string() : line.substr(sp + 1);
        if (!d.request_general.set_by_name(name, value) && !d.request.set_by_name(name, value))
            d.request_entity.set_by_name(name, std::move(value));
    }
    // The body's expected length comes from Content-Length; the collector uses it to tell when the
    // body is complete.
    c.set_expected_length(digits_value(d.request_entity["Content-Length"]));
    return 0;
}

// Decodes %XX with upper- or lower-case hex and needs both digits, so a trailing "%4" fails. Raw ;
// ? " # < >, control bytes and DEL are refused. Decoded bytes are not checked here: %3B yields ';'
// and %00 yields NUL, which system_path later refuses. A '+' stays a '+'.
bool percent_decode(std::string& text) {
    auto hexval = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            int hi = hexval(text[i + 1]), lo = hexval(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == ';' || c == '?' || c == '"' || c == '#' || c == '<' || c == '>' || c < 32 || c == 127) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    text = std::move(out);
    return true;
}

// The lock is dropped during lookups, so slow name resolution does not hold up other threads. The
// reverse name is kept only when that name resolves back to the same address; otherwise the dotted
// address is used. Failures are cached as that text too, so they are not retried.
std::string host_name_of(ServerRuntime& server, std::uint32_t address) {
    {
        std::lock_guard<std::mutex> g(server.host_names.lock());
        if (const THostCache* h = server.host_names.find(address)) return h->name;
    }
    std::string name = platform::name_of_address(address);
    std::uint32_t confirmed = 0;
    if (name.empty() || !platform::first_address_of_name(name, confirmed) || confirmed != address)
        name = address_text(address);
    std::lock_guard<std::mutex> g(server.host_names.lock());
    // Two threads missing the same address may both resolve it; the sorted insert decides which
    // entry stays.
    server.host_names.insert_sorted(std::make_unique<THostCache>(THostCache{address, name}));
    return name;
}

// ======================================================================
// The connection thread
// ======================================================================

THTTPServerThread::THTTPServerThread(std::shared_ptr<ServerRuntime> server, std::unique_ptr<TSocket> socket)
    : TThread(true), server_(std::move(server)), socket_(std::move(socket)) {}

namespace {
// Receives until the header block is complete and parses it; false (with the
// status in `d`) when that fails or the client goes.
bool read_head(THTTPServerThread& t, THTTPData& d) {
    TCollector& c = *d.collector;
    // A receive of zero or less means the client went or the socket failed; the status in d is
    // left as it is.
    while (!c.headers_complete()) {
        long n = t.socket().receive(t.buffer, sizeof t.buffer);
        if (n <= 0) return false;
        if (!c.add(t.buffer, static_cast<std::size_t>(n))) return false;  // header block too large: 400
    }
    // Set before parsing, so the collector counts later bytes as body whatever the parse result.
    c.headers_parsed = true;
    if (int status = parse_request_head(d)) {
        d.status = status;
        return false;
    }
    return true;
}

// Receives the rest of the body into the collector: a program's input.
bool read_body(THTTPServerThread& t, TCollector& c) {
    // Safe to reserve in full: read_and_answer has already refused lengths over kMaxBodyBytes and
    // taken an allowance share for this many bytes.
    c.body().reserve(static_cast<std::size_t>(c.expected_length()));
    while (!c.body_complete()) {
        long n = t.socket().receive(t.buffer, sizeof t.buffer);
        if (n <= 0) return false;
        // The last receive can carry bytes beyond the expected length; read_and_answer trims them.
        c.add(t.buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Receives the rest of the body and drops it as it arrives.
bool discard_body(THTTPServerThread& t, TCollector& c) {
    // Bytes that arrived with the head are dropped by the swap, which also frees their memory. The
    // receive size is capped at what is left, so bytes of a following request are not consumed.
    // E.g. Content-Length 10000 with 300 already read leaves 9700 to drop.
    std::int64_t left = c.expected_length() - static_cast<std::int64_t>(c.body().size());
    std::string().swap(c.body());
    while (left > 0) {
        long n = t.socket().receive(t.buffer, static_cast<std::size_t>(std::min<std::int64_t>(sizeof t.buffer, left)));
        if (n <= 0) return false;
        left -= n;
    }
    return true;
}

// The request line's method and URI: keep-alive, the query, the parameters
// and the decoded path. An answer when the request is refused by them.
Answer check_request(THTTPData& d) {
    // Only a Connection value of "Keep-Alive", in any letter case, keeps the connection. Methods
    // other than GET, POST and HEAD get 403.
    d.keep_alive = upper_ascii(d.request_general["Connection"]) == "KEEP-ALIVE";
    if (d.method != "GET" && d.method != "POST" && d.method != "HEAD")
        return std::make_unique<THttpResponseErrorCode>(403);
    std::string uri = d.uri;
    // The query is everything after the first '?'. Without an '=' it is also decoded into
    // index_argument: "/cgi-bin/find?red%20car" gives "red car", while "/x?a=1" sets only the
    // query.
    if (std::size_t q = uri.find('?'); q != std::string::npos) {
        d.query = uri.substr(q + 1);
        uri.erase(q);
        if (d.query.find('=') == std::string::npos) {
            std::string arg = d.query;
            if (!percent_decode(arg)) return std::make_unique<THttpResponseErrorCode>(400);
            d.index_argument = std::move(arg);
        }
    }
    // The parameters are split off before decoding, so an encoded %3B stays part of the path.
    if (std::size_t p = uri.find(';'); p != std::string::npos) {
        d.parameters = uri.substr(p + 1);
        uri.erase(p);
    }
    // The path is decoded last, so "%3F" becomes a literal '?' in d.path instead of starting a
    // query.
    if (!percent_decode(uri)) return std::make_unique<THttpResponseErrorCode>(400);
    d.path = std::move(uri);
    return nullptr;
}

// Reads one request and builds its answer. A refused request is answered as
// soon as its head has arrived, without waiting for its body; a body is kept
// in memory only for a program, within the server's allowance, and dropped
// as it arrives otherwise. Null when the request failed (status in `d`).
Answer read_and_answer(THTTPServerThread& t, THTTPData& d) {
    if (!read_head(t, d)) return nullptr;
    TCollector& c = *d.collector;
    // body_unread tells serve_one_request that body bytes are still waiting on the socket, so it
    // lingers after sending the refusal.
    if (Answer refused = check_request(d)) {
        d.body_unread = !c.body_complete();
        return refused;
    }
    // An oversized body is refused before any reservation or read.
    if (c.expected_length() > kMaxBodyBytes) {
        d.status = 413;
        d.body_unread = true;
        return nullptr;
    }
    if (routes_to_program(t.server(), d.path)) {
        // Reserving before reading bounds the memory used by all bodies held at once across
        // threads. The share returns its bytes when d is destroyed.
        if (!d.body_share.take(t.server().bodies, c.expected_length())) {
            d.status = 503;
            d.body_unread = !c.body_complete();
            return nullptr;
        }
        if (!read_body(t, c)) return nullptr;
        std::string& body = c.body();
        // Drops bytes received beyond Content-Length.
        if (static_cast<std::int64_t>(body.size()) > c.expected_length())
            body.resize(static_cast<std::size_t>(c.expected_length()));
        d.request_entity.entity_body = std::move(body);
    } else if (!discard_body(t, c)) {
        return nullptr;
    }
    d.request_entity.content_length = c.expected_length();
    // Frees the head and any remaining buffers before the answer is built.
    d.collector.reset();
    // A Referer is logged only when present; the agent is logged for every request, even when
    // empty.
    if (!d.request["Referer"].empty()) t.server().logs.referer(d.request["Referer"], d.path);
    t.server().logs.agent(d.request["User-Agent"]);
    return build_answer(t, d);
}

// A request that failed on the way: whatever it had made of its answer goes,
// and the status tells the client.
void fail_request(THTTPServerThread& t, THTTPData& d, int status, const char* what) {
    // Logs the failure, then drops every part of a half-built answer: file, kept content, entity
    // and header fields, including any Location. reason is cleared so assemble_and_send fills in
    // the standard text for the new status.
    t.server().logs.error("request " + d.method + " " + d.path + " from " + t.host_name + " failed: " + what);
    platform::close_fd(d.file);
    d.file_content.reset();
    d.sending_file = false;
    d.answer_entity.reset();
    d.answer_general.clear();
    d.answer.clear();
    d.status = status;
    d.error_page = true;
    d.reason.clear();
}
} // namespace

// A lock-free reservation, all or nothing. compare_exchange_weak reloads held when it fails, so
// the ceiling check runs again against the current total. With a ceiling of 100 and 70 held,
// taking 40 fails and leaves 70.
bool BodyAllowance::take(std::int64_t bytes) {
    std::int64_t held = held_.load();
    do {
        if (held + bytes > ceiling_) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    return true;
}

// Repeated takes add up in bytes_, and the destructor gives back the whole sum.
bool BodyShare::take(BodyAllowance& from, std::int64_t bytes) {
    if (!from.take(bytes)) return false;
    from_ = &from;
    bytes_ += bytes;
    return true;
}

BodyShare::~BodyShare() {
    if (from_) from_->give_back(bytes_);
}

void Acceptors::enter() {
    std::lock_guard<std::mutex> g(lock_);
    ++waiting_;
}

// The waiters are notified after the lock is released, once the count reaches zero.
void Acceptors::leave() {
    std::unique_lock<std::mutex> g(lock_);
    if (--waiting_ == 0) {
        g.unlock();
        none_.notify_all();
    }
}

// Waits up to ms milliseconds for the count to reach zero; false on timeout.
bool Acceptors::wait_none(int ms) {
    std::unique_lock<std::mutex> g(lock_);
    return none_.wait_for(g, std::chrono::milliseconds(ms), [this] { return waiting_ == 0; });
}

bool admit_connection(ServerRuntime& server, TSocket& socket) {
    if (!server.connections.count_new_connection(server.limits.connections)) return false;
    // Registered at once, the socket gives its count back however it ends.
    server.connections.register_socket(socket);
    return true;
}

// Blocked accepts on one socket are woken one at a time, so a new connection
// goes straight to one waiting thread, without a hand-over from the accept
// loop. A connection beyond the ceiling gets its short 503 here.
std::unique_ptr<TSocket> accept_next_connection(ServerRuntime& server) {
    // Counts this thread as waiting for as long as the function runs. The destructor leaves on
    // every return and on exceptions, so wait_none sees the count fall.
    struct Waiting {
        explicit Waiting(Acceptors& a) : a_(a) { a_.enter(); }
        ~Waiting() { a_.leave(); }
        Acceptors& a_;
    } waiting(server.acceptors);
    for (;;) {
        // Checked on each pass, so a refused connection does not keep the thread accepting once
        // the server stops.
        if (server.stop) return nullptr;
        // The host hears false while the thread waits and true once a connection has arrived.
        server.host.transferring_changed(false);
        std::uint32_t peer = 0;
        std::uint16_t peer_port = 0;
        int fd = platform::accept_connection(server.listener, peer, peer_port);
        if (fd < 0) return nullptr;  // time is up, or the server stops
        server.host.transferring_changed(true);
        server.host.connection_accepted();
        std::unique_ptr<TSocket> socket = TSocket::adopt(fd, peer, peer_port);
        if (admit_connection(server, *socket)) return socket;
        // Over the ceiling, the prepared busy answer is sent and logged as 503 under the dotted
        // address, without a name lookup. The socket then lingers so the client can read the
        // answer.
        socket->send_text(server.busy_answer);
        server.logs.access(address_text(peer), "", "", "", -1, 503);
        socket->linger(kLingerMs);
    }
}

// Serves the socket it was created with, then keeps accepting further connections itself until
// accept_next_connection returns null. The reset closes each connection before the next accept.
void THTTPServerThread::execute() {
    do {
        serve_connection();
        socket_.reset();  // closes it
    } while ((socket_ = accept_next_connection(*server_)));
}

void THTTPServerThread::serve_connection() {
    try {
        // The peer's name is resolved once per connection and reused by each request's log lines.
        address = address_text(socket_->peer_address());
        host_name = host_name_of(*server_, socket_->peer_address());
        while (serve_one_request()) {
        }
    } catch (const std::exception&) {
        // Not even the failure could be answered the usual way (no memory
        // for the request's record or its answer): the prepared one goes.
        socket_->send_text(server_->failed_answer);
    }
}

// A fresh THTTPData per request: its destructor closes any leftover file and returns the body
// allowance share. ThreadStartError becomes 503 and any other std::exception becomes 500. The
// connection continues only when the answer went out whole and keep-alive stands; error pages
// clear keep-alive in assemble_and_send.
bool THTTPServerThread::serve_one_request() {
    THTTPData d;
    try {
        Answer answer = read_and_answer(*this, d);
        // Frees the request buffers before the answer is applied and sent.
        d.collector.reset();
        if (answer) answer->apply(d);
    } catch (const ThreadStartError& e) {
        fail_request(*this, d, 503, e.what());
    } catch (const std::exception& e) {
        fail_request(*this, d, 500, e.what());
    }
    bool whole = assemble_and_send(*this, d);
    // Unread body bytes would make the system reset the connection and the
    // client could lose the answer: they are read and dropped for a moment
    // first.
    if (d.body_unread) socket_->linger(kLingerMs);
    return whole && d.keep_alive;
}

// ======================================================================
// Routing and files
// ======================================================================

std::string resolve_in_web_root(const ServerRuntime& server, const std::string& path) {
    // First tries the path as written under web_root, with backslashes turned to slashes:
    // "\\News\\a.html" becomes web_root + "/News/a.html".
    std::string exact = server.web_root;
    exact.reserve(exact.size() + path.size());
    for (char c : path) exact += c == '\\' ? '/' : c;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return exact;
    // Not there as written: match the components whatever their letter case.
    std::string found = platform::native_path("Data\\Server\\SvrRoot" + path);
    // A relative result from native_path is taken relative to install_root.
    if (!found.empty() && found[0] != '/') found = server.install_root + "/" + found;
    // A folder request (trailing backslash) keeps a trailing slash on the result.
    if (!path.empty() && path.back() == '\\' && (found.empty() || found.back() != '/')) found += '/';
    return found;
}

namespace {
bool is_regular(const std::string& p) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The PATHEXT entries that name program extensions (".EXE"), in order.
std::vector<std::string> program_extensions() {
    // Splits on ';' and keeps entries that start with '.' and are at least two characters long:
    // ".COM;.EXE;;BAT" gives ".COM" and ".EXE". The start <= size condition also takes the last
    // entry.
    std::vector<std::string> list;
    std::string all = platform::program_extensions();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string e = all.substr(start, end - start);
        if (e.size() >= 2 && e[0] == '.') list.push_back(e);
        start = end + 1;
    }
    return list;
}
} // namespace

// The folder has backslashes and a trailing one, e.g. "\\news\\". Tries index.html, then
// index.htm, then "\\cgi-bin\\news\\index" plus each program extension in order. The second value
// is true for a program. With nothing found it returns the index.html path with false, so serving
// it yields 404.
std::pair<std::string, bool> default_document(ServerRuntime& server, const std::string& folder) {
    {
        std::lock_guard<std::mutex> g(server.default_documents.lock());
        if (const TRootCache* c = server.default_documents.find(folder)) return {c->file, c->is_cgi};
    }
    // Resolution runs outside the lock, so file system checks do not hold up other threads.
    std::pair<std::string, bool> result{resolve_in_web_root(server, folder + "index.html"), false};
    bool found = is_regular(result.first);
    if (!found) {
        std::string htm = resolve_in_web_root(server, folder + "index.htm");
        if ((found = is_regular(htm))) result.first = htm;
    }
    if (!found)
        for (const std::string& ext : program_extensions()) {
            std::string program = resolve_in_web_root(server, "\\cgi-bin" + folder + "index" + ext);
            if (is_regular(program)) {
                result = {program, true};
                found = true;
                break;
            }
        }
    // Only folders that have a document are remembered, so that requests for
    // made-up folders cannot grow the cache.
    if (found) {
        std::lock_guard<std::mutex> g(server.default_documents.lock());
        server.default_documents.insert_sorted(
            std::make_unique<TRootCache>(TRootCache{folder, result.first, result.second}));
    }
    return result;
}

Answer redirect(const std::string& location, THTTPData& d) {
    // The Location is the value given; build_answer passes a relative one such as "/news/".
    d.answer["Location"] = location;
    return std::make_unique<THttpResponseErrorCode>(302);
}

// ======================================================================
// Kept static files
// ======================================================================

StaticFileCache::Entry StaticFileCache::status_of(const struct stat& st) {
    // Device, inode, size, and modification and change times in nanoseconds identify a version of
    // the file; a difference in any of them makes find miss.
    return Entry{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                 static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                 static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
                 static_cast<std::int64_t>(st.st_ctim.tv_nsec), nullptr};
}

// Returns a shared pointer, so the content stays valid for the caller even if keep replaces or
// clears the entry meanwhile.
std::shared_ptr<const std::string> StaticFileCache::find(const std::string& path, const struct stat& st) const {
    Entry now = status_of(st);
    std::shared_lock<std::shared_mutex> g(lock_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    if (e.device != now.device || e.inode != now.inode || e.size != now.size || e.modified_s != now.modified_s ||
        e.modified_ns != now.modified_ns || e.changed_s != now.changed_s || e.changed_ns != now.changed_ns)
        return nullptr;
    return e.content;
}

void StaticFileCache::keep(const std::string& path, const struct stat& st, std::shared_ptr<const std::string> content) {
    constexpr std::time_t kSettled = 2;  // seconds since the file's last change
    // Not kept when over kMaxFile, when the read size differs from stat's size, or when the file
    // changed under 2 seconds ago. With a change time of 100, a keep at 101 is skipped and one at
    // 102 goes ahead.
    if (st.st_size > kMaxFile || static_cast<std::int64_t>(content->size()) != st.st_size ||
        std::time(nullptr) - st.st_ctim.tv_sec < kSettled)
        return;
    Entry e = status_of(st);
    e.content = std::move(content);
    std::lock_guard<std::shared_mutex> g(lock_);
    auto it = entries_.find(path);
    if (it != entries_.end()) {
        // Each entry counts its content plus its path length; a replaced entry's count is removed
        // first.
        bytes_ -= it->second.content->size() + path.size();
        entries_.erase(it);
    }
    // Clearing everything keeps bytes_ within kMaxBytes without tracking which entries were used.
    if (bytes_ + e.content->size() + path.size() > kMaxBytes) {  // full: start afresh
        entries_.clear();
        bytes_ = 0;
    }
    bytes_ += e.content->size() + path.size();
    entries_.emplace(path, std::move(e));
}

namespace {
// The header fields of a file's answer.
Answer file_answer(ServerRuntime& server, const std::string& file, const struct stat& st, THTTPData& d,
                   Answer answer) {
    // Fills size, modification time, Content-Type from the extension, Content-Length,
    // Last-Modified and Date. The answer passes through unchanged, so each caller returns in one
    // expression. Last-Modified is what a later If-Modified-Since is compared with.
    d.file_size = st.st_size;
    d.file_time = st.st_mtime;
    if (!d.answer_entity) d.answer_entity = std::make_unique<TEntityHeader>();
    TEntityHeader& e = *d.answer_entity;
    e["Content-Type"] = server.content_types.type_of(file);
    e.content_length = d.file_size;
    e["Last-Modified"] = http_date(d.file_time);
    d.answer_general["Date"] = now_http_date();
    return answer;
}
} // namespace

bool under_web_root(const ServerRuntime& server, const std::string& file) {
    // The trailing slash stops "/srv/rootx/a" from matching "/srv/root"; the comparison ignores
    // ASCII letter case.
    std::string root = lower_ascii(server.web_root) + "/";
    return lower_ascii(file).compare(0, root.size(), root) == 0;
}

Answer file_not_found(const std::string& file, THTTPServerThread& thread, int error) {
    // Every error code, including the EISDIR set for non-regular files, is logged with its trimmed
    // system text and answered with 404.
    thread.server().logs.error("access to " + file + " failed for " + thread.host_name +
                               ", reason: " + trimmed_error_text(error));
    return std::make_unique<THttpResponseErrorCode>(404);
}

// Files are opened without waiting (a named pipe in the web root must not
// hold the connection); for a regular file the flag changes nothing.
Answer serve_file(const std::string& file, THTTPServerThread& thread, THTTPData& d) {
    ServerRuntime& server = thread.server();
    std::string root = lower_ascii(server.web_root);
    // Refused outside the web root and inside its cgi-bin folder, where "/cgi-bin/" is 9
    // characters long; files there are never sent as content.
    if (!under_web_root(server, file) || lower_ascii(file).compare(0, root.size() + 9, root + "/cgi-bin/") == 0)
        return std::make_unique<THttpResponseErrorCode>(403);
    struct stat st;
    // A kept copy of an unchanged file needs no opening.
    bool exists = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (exists)
        if (auto content = server.static_files.find(file, st))
            return file_answer(server, file, st, d, std::make_unique<THttpResponseDataFileContent>(std::move(content)));
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Slashes go back to backslashes because resolve_in_web_root expects request-style paths. When
    // the lookup yields the same name there is no retry. errno is forced to ENOENT so the log
    // names that reason.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // Not there as written: the same name in other letter case will do.
        std::string rest = file.substr(server.web_root.size());
        for (char& c : rest)
            if (c == '/') c = '\\';
        std::string other = resolve_in_web_root(server, rest);
        if (other != file) fd = ::open(other.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) errno = ENOENT;
    }
    // fstat describes what was actually opened, which may be the other-case file. Directories,
    // pipes and devices are refused as EISDIR.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) return file_not_found(file, thread, errno);
    // A small file opened as named is read now and kept for the next requests.
    if (exists && st.st_size <= StaticFileCache::kMaxFile) {
        auto content = std::make_shared<std::string>(static_cast<std::size_t>(st.st_size), '\0');
        std::int64_t got = 0;
        while (got < st.st_size) {
            ssize_t n = ::pread(fd, content->data() + got, static_cast<std::size_t>(st.st_size - got), got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        if (got == st.st_size) {
            ::close(fd);
            server.static_files.keep(file, st, content);
            return file_answer(server, file, st, d, std::make_unique<THttpResponseDataFileContent>(std::move(content)));
        }
    }
    // Larger files, and files found by other letter case, go out through their descriptor.
    return file_answer(server, file, st, d, std::make_unique<THttpResponseDataFileHandle>(fd));
}

namespace {
// The request's path as a path below the web root with backslashes
// ("\\news\\a.html"); empty when such a path is refused (403).
std::string system_path(const std::string& p) {
    // A raw backslash is refused, since slashes become backslashes below and the two must not mix.
    if (contains(p, "\\")) return {};
    std::string s = p;
    for (char& c : s) {
        if (c == '/') c = '\\';
        // Control bytes (a decoded %00 or CR LF) never name a file and must
        // not reach a header line.
        if (static_cast<unsigned char>(c) < 32 || c == 127) return {};
    }
    // The path must start with a separator.
    if (s.empty() || s[0] != '\\') return {};
    // Refuses ".." anywhere (also in names such as "a..b"), any ':' and doubled separators:
    // "/a/../b" and "/a//b" both give an empty result and so 403.
    if (contains(s, "..") || contains(s, ":") || contains(s, "\\\\")) return {};
    return s;
}

// Matches "\\cgi-bin\\" in any letter case; "\\cgi-bin" alone is too short to match.
bool in_cgi_bin(const std::string& s) { return s.size() >= 9 && lower_ascii(s.substr(1, 8)) == "cgi-bin\\"; }
} // namespace

bool routes_to_program(ServerRuntime& server, const std::string& path) {
    std::string s = system_path(path);
    if (s.empty()) return false;
    // Makes the same choice build_answer makes, so read_and_answer knows before building the
    // answer whether to keep the body. It may fill the default-document cache.
    return in_cgi_bin(s) || (s.back() == '\\' && default_document(server, s).second);
}

Answer build_answer(THTTPServerThread& thread, THTTPData& d) {
    const std::string& p = d.path;
    std::string s = system_path(p);
    // A path refused by system_path gets 403.
    if (s.empty()) return std::make_unique<THttpResponseErrorCode>(403);
    if (in_cgi_bin(s)) return run_cgi(thread, d, s, false);
    if (s.back() == '\\') {
        auto [file, is_cgi] = default_document(thread.server(), s);
        if (is_cgi) return run_cgi(thread, d, file, true);
        return serve_file(file, thread, d);
    }
    // A last component without a dot counts as a folder and is redirected with a slash added:
    // "/news" gets Location "/news/". Otherwise the file is web_root plus the original
    // forward-slash path.
    if (s.find('.', s.rfind('\\')) == std::string::npos) return redirect(p + "/", d);
    return serve_file(thread.server().web_root + p, thread, d);
}

// ======================================================================
// Assembling and sending
// ======================================================================

namespace {
// Files up to this size (256 KiB) are read into the header buffer and sent with it.
constexpr std::int64_t kWholeFile = 256 * 1024;
} // namespace

// Both strings are escaped, so a reason taken from a program's Status field cannot inject markup.
std::string error_page_body(const std::string& status_line, const std::string& reason) {
    return "<HTML><TITLE>" + html_text(status_line) + "</TITLE><BODY><H1>" + html_text(reason) +
           "</H1></BODY></HTML>";
}

// Builds a complete HTTP/1.0 answer with its own HTML body. E.g. 503 gives "HTTP/1.0 503 Service
// Unavailable", a Server field, the body's Content-Length and text/html.
std::string short_answer(int code) {
    const std::string status_line = std::to_string(code) + " " + status_text(code);
    const std::string body = error_page_body(status_line, status_text(code));
    return "HTTP/1.0 " + status_line + "\r\nServer: " + kServerSoftware + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nContent-Type: text/html\r\n\r\n" + body;
}

bool assemble_and_send(THTTPServerThread& thread, THTTPData& d) {
    if (!d.answer_entity) d.answer_entity = std::make_unique<TEntityHeader>();
    TEntityHeader& e = *d.answer_entity;
    // Sends 304 only when the parsed If-Modified-Since equals the parsed Last-Modified exactly; an
    // earlier or later date sends the file. The file is dropped and the 304 takes the error-page
    // path below.
    if (d.sending_file && !d.request["If-Modified-Since"].empty()) {
        std::int64_t since = parse_http_date(d.request["If-Modified-Since"]);
        if (since != -1 && since == parse_http_date(e["Last-Modified"])) {
            platform::close_fd(d.file);
            d.file_content.reset();
            d.sending_file = false;
            d.status = 304;
            d.error_page = true;
        }
    }
    std::string status_line;
    // A Status field, as set by a program's output, overrides the status: "404 Gone away" gives
    // status 404 and that text as the status line. A number outside 100 to 999 becomes 500, and
    // any status other than 200 becomes an error page.
    if (!e["Status"].empty()) {
        const std::string& st = e["Status"];
        d.status = static_cast<int>(digits_value(st.substr(0, st.find(' '))));
        if (d.status < 100 || d.status > 999) d.status = 500;
        status_line = st;
        if (d.status != 200) d.error_page = true;
        if (d.reason.empty()) d.reason = status_text(d.status);
    } else {
        std::string text = status_text(d.status);
        if (d.reason.empty()) d.reason = text;
        status_line = std::to_string(d.status) + " " + text;
    }
    // Error pages close the connection and get the generated HTML body unless a body was already
    // supplied.
    if (d.error_page) {
        d.keep_alive = false;
        if (e["Content-Type"].empty()) e["Content-Type"] = "text/html";
        if (e.entity_body.empty()) {
            e.entity_body = error_page_body(status_line, d.reason);
            e.content_length = static_cast<std::int64_t>(e.entity_body.size());
        }
    }
    // Content-Length always comes from content_length, replacing any value already in the entity.
    e["Content-Length"] = std::to_string(e.content_length);
    if (d.keep_alive) d.answer_general["Connection"] = "Keep-Alive";
    d.answer["Server"] = kServerSoftware;
    // Logged before sending; error pages log "-" for their size.
    thread.server().logs.access(thread.host_name, d.method, d.path, d.version,
                                d.error_page ? -1 : e.content_length, d.status);

    std::string head = "HTTP/1.0 " + status_line + "\r\n";
    d.answer_general.append_fields(head);
    d.answer.append_fields(head);
    e.append_fields(head, TEntityHeader::kSentFields);
    head += "\r\n";

    TSocket& sock = thread.socket();
    // HEAD gets the same header block as GET, Content-Length included, but no body.
    if (d.method == "HEAD") {
        platform::close_fd(d.file);
        sock.send_text(head);
        return true;
    }
    if (!d.sending_file) {
        head += e.entity_body;
        sock.send_text(head);
        return true;
    }
    // A file of up to kWholeFile bytes leaves together with the header block
    // in one send; a larger one follows the header block straight from the
    // file. The body is exactly the size announced, even if the file changes
    // meanwhile; a shorter file ends the connection.
    std::int64_t total = 0;
    // Kept content goes out with the header in one send; a partial send makes total -1, so the
    // result is false.
    if (d.file_content) {
        head += *d.file_content;
        total = sock.send_text(head) == head.size() ? d.file_size : -1;
    } else if (d.file_size <= kWholeFile) {
        std::size_t at = head.size();
        head.resize(at + static_cast<std::size_t>(d.file_size));
        while (total < d.file_size) {
            // Reads at explicit offsets and retries on EINTR. E.g. a file announced as 1000 bytes
            // that yields 800 sends those 800, and the result is false.
            ssize_t n = ::pread(d.file, head.data() + at + total, static_cast<std::size_t>(d.file_size - total), total);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            total += n;
        }
        head.resize(at + static_cast<std::size_t>(total));
        if (sock.send_text(head) != head.size()) total = -1;
    } else if (sock.send(head.data(), head.size(), true) == head.size()) {
        // send_file streams at most file_size bytes after the header block.
        total = sock.send_file(d.file, d.file_size);
    }
    platform::close_fd(d.file);
    // True only when exactly the announced number of bytes went out.
    return total == d.file_size;
}

} // namespace vv::web
