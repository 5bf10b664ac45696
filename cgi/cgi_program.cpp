/*
 * Runs one CGI request from reading it to writing its page: the request is read, the caller's
 * prepare callback picks a PageChoice, and that choice's header goes out before any page text. A
 * ready answer is written raw. Otherwise the site-frame handler, followed by the choice's own
 * handlers, fills the template. Failures become one HTML-escaped line, preceded by an HTML header
 * only when no header has been written yet.
 */
#include "cgi/cgi_program.h"

#include <exception>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/quorl_standard_servertags.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::cgi {

PageChoice refused_page(const std::string &why) {
    // No template_file is set; the answer alone makes run_cgi_program write this page raw, under
    // the default text/html type.
    PageChoice choice;
    choice.answer = "<html><head><meta charset=\"windows-1252\"><title>Not available</title></head><body><p>" +
                    html_escape(why) + "</p></body></html>\r\n";
    return choice;
}

int run_cgi_program(const std::function<PageChoice()> &prepare, bool read_body) {
    read_cgi_request(read_body);
    // Tracks whether a header is out, so that an error raised after it adds no second header.
    bool header_out = false;
    const auto html_header = [&] {
        if (!header_out) write_html_header();
        header_out = true;
    };
    try {
        PageChoice choice = prepare();
        write_header(choice.content_type);
        header_out = true;
        if (choice.answer) {
            write_response_bytes(*choice.answer);
            return 0;
        }
        std::vector<TagHandler> handlers{handle_frame_tags};
        for (TagHandler &h : choice.handlers)
            handlers.push_back(std::move(h));
        if (!platform::file_exists(choice.template_file)) {
            // Without its template the page still says what went wrong.
            write_response_line(
                "<html><head><meta charset=\"windows-1252\"><title>Page missing</title></head>"
                "<body><p>The page template " +
                html_escape(choice.template_file) +
                " is missing. Please tell the administrator of this site.</p></body></html>");
            return 0;
        }
        write_response_line(fill_template(read_template(choice.template_file), handlers));
    } catch (const EInOutError &e) {
        html_header();
        write_response_line(html_escape(e.what()));
    } catch (const std::exception &e) {
        // Anything else still ends the page with a line the user can report.
        html_header();
        write_response_line("Error: " + html_escape(e.what()));
    }
    return 0;
}

} // namespace vv::cgi
