#pragma once
// Escaping of data and request text at the place it lands.
#include <string>
#include <string_view>

namespace vv::cgi {

// For HTML text and attribute values: & < > " ' become entities.
std::string html_escape(std::string_view text);
// For the inside of a script string in single or double quotes: backslash,
// both quotes, "<", ">", "&", CR, LF and other control bytes are written as
// \xNN (or \\, \' ...), so the text can neither end the string nor the script.
std::string js_string_escape(std::string_view text);
// For a script string inside an HTML attribute (href="javascript:f('...')",
// onclick="f('...')"): js_string_escape first, "%" also as \x25 (a
// javascript: address is percent-decoded before it runs), then html_escape
// for the attribute, so neither the attribute nor the string can be ended.
std::string js_attribute_escape(std::string_view text);
// html_escape, then every CR LF (or lone CR or LF) becomes "<br>".
std::string html_escape_lines(std::string_view text);

} // namespace vv::cgi
