/*
 * Escapes text for the place it lands: HTML text, script strings, script strings inside
 * attributes, and multi-line HTML text, each building a new string one character at a time.
 */
#include "cgi/escape.h"

#include "platform/ascii.h"

namespace vv::cgi {

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string js_string_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        // The unsigned copy makes the control-byte test hold for every char, and bytes from 0x80
        // up pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F || ch == '<' || ch == '>' || ch == '&') {
                out += "\\x";
                platform::append_hex(out, c);
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::string js_attribute_escape(std::string_view text) {
    std::string script;
    for (char c : js_string_escape(text)) {
        if (c == '%')
            script += "\\x25";
        else
            script += c;
    }
    // The steps run in the reverse of the browser's order, which decodes entities first, then
    // percent-decodes, then runs the script; so an apostrophe becomes \' and then \&#39;, and 50%
    // becomes 50\x25.
    return html_escape(script);
}

std::string html_escape_lines(std::string_view text) {
    const std::string escaped = html_escape(text);
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Escaping first leaves CR and LF alone, so the breaks added here stay markup; a CR LF
        // pair counts as one break, so a\r\nb\rc gives a<br>b<br>c.
        if (escaped[i] == '\r') {
            if (i + 1 < escaped.size() && escaped[i + 1] == '\n') ++i;
            out += "<br>";
        } else if (escaped[i] == '\n') {
            out += "<br>";
        } else {
            out += escaped[i];
        }
    }
    return out;
}

} // namespace vv::cgi
