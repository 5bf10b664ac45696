#pragma once
// The pages of the directory program mulkett: the page choice, its own tags
// (result rows, profile parts, lists, e-mail helper, skill comment script,
// profile style sheet) and the error page. Every value from a data file or a
// request is escaped for the place it lands (HTML text, attribute or script
// string).
#include <string>
#include <string_view>
#include <vector>

#include "cgi/tesmon_standard_servertags.h"
#include "directory/profile_database.h"

namespace vv::directory {

// Template of a page name, and whether the page needs a form body.
struct PageChoice {
    std::string template_name;
    bool body_required = false; // "searchlist", "profile": error page without a body
    bool body_read = false;     // the body is read when present
    std::vector<int> menu_items; // MENUSELECT items shown selected
};
PageChoice choose_page(std::string_view page);

// html_select with option values taken from `values` at the same position;
// captions and the compared key come from `captions` as html_select computes
// them. Captions and values are escaped for HTML, as html_select does.
std::string select_with_values(const std::vector<std::string>& captions, const std::vector<std::string>& values,
                               std::string_view field_name, std::string_view value_mode,
                               std::string_view selected_value, std::string_view attributes);

// The tags of the directory pages for one request (`form_text` as read),
// reading the data through `files` and the appearance from `base`.
cgi::TagHandler directory_tags(const DirectoryFiles& files, Base base, std::string form_text);

// The pieces, for tests and reuse.
std::string search_list_html(const DirectoryFiles& files, std::string_view form_text);
std::string comments_array_script(const DirectoryFiles& files);
std::string copy_rows_html(const DirectoryFiles& files, std::string_view form_text);
std::string profile_css(Base base);

// The page written instead of a template when a form page has no body: its
// lines joined by CR LF, without a line end after the last.
std::string error_page();

} // namespace vv::directory
