#include "cgi/cgi_request.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "foundation/tesmon_standard_functions.h"

namespace vv::cgi {

std::string query_text;
std::string form_text;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void write_all(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return; // the reader has gone; there is nobody left to tell
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace

void read_cgi_body() {
    form_text.clear();
    const std::int32_t length = int_from_text(environment("CONTENT_LENGTH"));
    if (length < 1) return;
    // Read in pieces until the length is reached or the input ends, so that
    // a length larger than the body never allocates more than what arrived.
    std::size_t wanted = static_cast<std::size_t>(length);
    char chunk[65536];
    while (wanted > 0) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, wanted < sizeof chunk ? wanted : sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        form_text.append(chunk, static_cast<std::size_t>(n));
        wanted -= static_cast<std::size_t>(n);
    }
}

void read_cgi_request(bool read_body) {
    query_text = environment("QUERY_STRING");
    form_text.clear();
    if (read_body) read_cgi_body();
}

std::string form_field(std::string_view name, std::string_view text) {
    // "&" in front, so that the first field is found like every other.
    std::string haystack;
    haystack.reserve(text.size() + 1);
    haystack.append("&").append(text);
    std::string marker;
    marker.reserve(name.size() + 2);
    marker.append("&").append(name).append("=");
    std::size_t at = haystack.find(marker);
    if (at == std::string::npos) {
        marker[0] = '?';
        at = haystack.find(marker);
    }
    if (at == std::string::npos) return "";
    std::string_view value = std::string_view(haystack).substr(at + marker.size(), 10000);
    value = value.substr(0, value.find('&'));

    return url_decode_plus(value);
}

void write_response_line(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    line += text;
    line += "\r\n";
    write_all(line);
}

void write_response_bytes(std::string_view bytes) { write_all(bytes); }

void write_header(std::string_view content_type) {
    write_response_line(std::string("Content-Type: ").append(content_type));
    write_response_line("");
}

void write_html_header() { write_header("text/html"); }

} // namespace vv::cgi
