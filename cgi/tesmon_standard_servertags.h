#pragma once
// The template engine: tag grammar, finder and replacer, include tags, the
// fill loop every CGI program drives with its own tag table, and two small
// HTML builders.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::cgi {

struct FoundTag {
    std::string name = "NULL"; // "NULL" when no tag of the form was found
    std::string inner;         // inner text of a block tag
    std::string kind;          // "TAG" (block) or "VALUE"
};

// Reads a template: lines joined with LF, CR dropped, no line end after the
// last line; a missing file gives empty text. `path` is a system path.
std::string read_template(const std::string& path);

FoundTag find_block_tag(std::string_view page);
FoundTag find_value_tag(std::string_view page);
std::string replace_block_tag(std::string_view replacement, std::string_view page, const FoundTag& tag);
std::string replace_value_tag(std::string_view replacement, std::string_view page, const FoundTag& tag);
// INCLUDE and CONTENTS; true when handled (page replaced).
bool handle_include_tags(const FoundTag& tag, std::string& page);

// A tag handler: the replacement text for a tag it knows, or nullopt when the
// tag is not one of its own. The fill loop replaces the tag in its own form.
using TagHandler = std::function<std::optional<std::string>(const FoundTag&)>;

// Fills `page`: every tag goes first to the include tags, then to each handler
// in order (the site frame first, then the program's own table); a tag that
// nobody knows becomes "UNKNOWN TAG FOUND!!!". The whole page and every inner
// text are kept, however long. INCLUDE reads a file of the program's folder
// (no absolute path, no ".." step); one page expands at most 256 of them, so
// a file that includes itself ends with "Too many INCLUDE tags : " and its name.
std::string fill_template(std::string page, const std::vector<TagHandler>& handlers);

// The shared program tags: QUERYVAL (url-encoded field of form_text, or the
// decoded field itself when `queryval_encoded` is false), QUERY (form_text as
// it stands; only when `with_query`), MENUSELECT ("_sel" when the inner menu
// number is one of `selected_menu_items`). What the user sent never lands in
// the page unescaped: the decoded QUERYVAL and QUERY are escaped for HTML
// (which a browser undoes inside an attribute, so links keep working).
TagHandler shared_program_tags(bool queryval_encoded, bool with_query, std::vector<int> selected_menu_items);

// "<select " attrs " name=\"" field "\">" options "</select>"; value_mode is
// "value", "startat1" or anything else (position from 0). Item texts and
// option values are escaped for HTML here (callers pass plain text); the
// selected value is compared with the plain option value.
std::string html_select(const std::vector<std::string>& items, std::string_view field_name,
                        std::string_view value_mode, std::string_view selected_value,
                        std::string_view attributes);
// "<a border=0 href=\"" address "\">" content "</a>": both are HTML as given;
// the caller escapes data that goes into them.
std::string html_link(std::string_view address, std::string_view content);

} // namespace vv::cgi
