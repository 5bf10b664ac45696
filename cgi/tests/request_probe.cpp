// A minimal CGI program for the tests: reads the request the way every
// program of the site does and writes back what it received.
#include <string>

#include "cgi/cgi_request.h"

int main(int argc, char** argv) {
    using namespace vv::cgi;
    const bool body_later = argc > 1 && std::string(argv[1]) == "--body-later";
    read_cgi_request(!body_later);
    write_html_header();
    if (body_later) {
        write_response_line("before=" + form_text);
        read_cgi_body();
    }
    write_response_line("query=" + query_text);
    write_response_line("form=" + form_text);
    write_response_line("page=" + form_field("page", query_text));
    return 0;
}
