#pragma once
// The main routine every CGI program of the site shares: read the request,
// write the header at once, let the program choose its page (and carry out
// the page's action), fill the page's template and write it in one piece.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cgi/tesmon_standard_servertags.h"

namespace vv::cgi {

struct PageChoice {
    std::string template_file;        // "style1_vorbel_calander.inc", in the program's folder
    std::vector<TagHandler> handlers; // the program's tables, after the site frame
    // A page choice that makes its whole answer itself (a calendar feed)
    // sets it here with its content type; no template is filled then.
    std::optional<std::string> answer = std::nullopt;
    std::string content_type = "text/html";
};

// A page choice answered by a short page that says why it is not served
// (`why` is plain text).
PageChoice refused_page(const std::string &why);

// Runs one request and returns the exit code. `prepare` sees the request
// (query_text, form_text) and returns the page to fill; the site-frame
// handler is consulted before its handlers. A missing template gives a short
// page that says so; an input/output error (or any other failure) ends the
// page with its text. The header goes out as soon as the page is chosen
// (an HTML one when choosing fails).
int run_cgi_program(const std::function<PageChoice()> &prepare, bool read_body = true);

} // namespace vv::cgi
