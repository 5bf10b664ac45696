// mulkett: the employee directory pages. One run per request: read the
// request, write the header, choose the page, fill its template, write it.
#include <cstdlib>
#include <string>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/quorl_standard_servertags.h"
#include "cgi/tesmon_standard_servertags.h"
#include "directory/directory_pages.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"

int main() {
    using namespace vv;
    // The header is written before the try, so an input/output error message still follows a
    // header.
    cgi::read_cgi_request(false);
    cgi::write_html_header();
    try {
        const directory::PageChoice choice = directory::choose_page(cgi::form_field("page", cgi::query_text));
        const char* length = std::getenv("CONTENT_LENGTH");
        // A missing CONTENT_LENGTH is read as empty text. A body counts only when the length is at
        // least 1.
        const bool has_body = int_from_text(length ? length : "") >= 1;
        if (choice.body_required && !has_body) {
            cgi::write_response_line(directory::error_page());
            return 0;
        }
        // The body must be read before the tag handler is built, because the handler copies the
        // form text at that point.
        if (choice.body_read && has_body) cgi::read_cgi_body();
        const directory::DirectoryFiles files = directory::DirectoryFiles::at(Base::Cgi);
        const std::string page = cgi::fill_template(
            cgi::read_template(choice.template_name),
            {cgi::handle_frame_tags, directory::directory_tags(files, Base::Cgi, cgi::form_text),
             cgi::shared_program_tags(false, false, choice.menu_items)});
        cgi::write_response_line(page);
    } catch (const EInOutError& e) {
        // Only EInOutError is caught; its message is escaped and written in place of the page.
        cgi::write_response_line(cgi::html_escape(e.what()));
    }
    return 0;
}
