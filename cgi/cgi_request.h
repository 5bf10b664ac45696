#pragma once
// The program side of CGI/1.1: the request texts, field look-up and the
// unbuffered response writer. One request per process run.
#include <string>
#include <string_view>

namespace vv::cgi {

// The request of this run. query_text: QUERY_STRING, undecoded. form_text:
// the POST body (CONTENT_LENGTH bytes of standard input), undecoded; a program
// may replace it with a text of its own making before the page is built.
extern std::string query_text;
extern std::string form_text;

// Reads QUERY_STRING into query_text and, when `read_body` and CONTENT_LENGTH
// (read with int_from_text) is at least 1, that many bytes of standard input
// into form_text (less when the input ends first).
void read_cgi_request(bool read_body = true);
// Reads the body later (the directory program does this for its form pages).
void read_cgi_body();

// Decoded value of field `name` in `text`; empty when absent. "+" -> space,
// "%%" -> "%", "%XY" -> byte; the value is cut to 10000 characters.
std::string form_field(std::string_view name, std::string_view text);

// Writes `text` and CR LF to standard output at once.
void write_response_line(std::string_view text);
// Writes `bytes` as they are (an answer with line ends of its own).
void write_response_bytes(std::string_view bytes);
// The header of an answer: "Content-Type: " type CR LF CR LF.
void write_header(std::string_view content_type);
// The page header: "Content-Type: text/html" CR LF CR LF.
void write_html_header();

} // namespace vv::cgi
