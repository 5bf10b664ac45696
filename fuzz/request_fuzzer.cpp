// Request parsing as a connection meets it: bytes fed to the collector in
// pieces, the head parsed once the empty line has come, then the uri split and
// decoded; the second half of the input doubles as a CGI program's output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "webserver/SrvMain.h"

using namespace vv::web;

namespace {

void parse_request(const char *data, std::size_t size, std::size_t piece) {
    THTTPData d;
    TCollector &c = *d.collector;
    for (std::size_t at = 0; at < size; at += piece) {
        std::size_t n = size - at < piece ? size - at : piece;
        if (!c.add(data + at, n))
            return;
        if (c.headers_complete() && !c.headers_parsed) {
            c.headers_parsed = true;
            if (parse_request_head(d) != 0)
                return;
        }
    }
    if (!c.headers_parsed)
        return;
    std::string uri = d.uri;
    if (std::size_t q = uri.find('?'); q != std::string::npos) {
        std::string query = uri.substr(q + 1);
        uri.erase(q);
        percent_decode(query);
    }
    if (std::size_t p = uri.find(';'); p != std::string::npos)
        uri.erase(p);
    percent_decode(uri);
    parse_http_date(d.request["If-Modified-Since"]);
    std::string out;
    d.request.append_fields(out);
    d.request_entity.append_fields(out);
}

void parse_cgi_output(const char *data, std::size_t size, std::size_t piece) {
    TCollector c(0, 0);
    TEntityHeader answer;
    for (std::size_t at = 0; at < size; at += piece) {
        std::size_t n = size - at < piece ? size - at : piece;
        if (!feed_cgi_output(c, answer, data + at, n))
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    if (size < 2)
        return 0;
    // First byte: the piece size the bytes arrive in; second: which reader.
    std::size_t piece = bytes[0] % 64 + 1;
    const char *data = reinterpret_cast<const char *>(bytes + 2);
    if (bytes[1] & 1)
        parse_cgi_output(data, size - 2, piece);
    else
        parse_request(data, size - 2, piece);
    return 0;
}
