#include "cgi/tesmon_standard_servertags.h"

#include <algorithm>
#include <cstring>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::cgi {

namespace {

constexpr std::string_view kBlockOpen = "<SERVERTAG@";
constexpr std::string_view kBlockClose = "</SERVERTAG@";
constexpr std::string_view kValueOpen = "<SERVERVALUE@";
constexpr std::size_t kNameWindow = 10000;
constexpr std::string_view kPageError = "ERROR 10001: 0";
constexpr std::string_view kUnknownTag = "UNKNOWN TAG FOUND!!!";
// A page expands at most this many INCLUDE tags, so a file that includes
// itself (directly or through others) cannot grow the page without end.
constexpr int kMaxIncludes = 256;
// Text kept before a tag when the fill loop sets finished text aside, so that
// a marker formed across the seam by a replacement is still found.
constexpr std::size_t kSeam = kValueOpen.size() - 1;

constexpr std::size_t npos = std::string_view::npos;

// The name after a marker: up to the next ">" within the window; empty when
// there is none. `closed` tells whether the ">" was found.
std::string_view tag_name(std::string_view page, std::size_t after_marker, bool& closed) {
    const std::string_view window = page.substr(std::min(after_marker, page.size()), kNameWindow);
    const std::size_t gt = window.find('>');
    closed = gt != npos;
    return closed ? window.substr(0, gt) : std::string_view();
}

// Where the parts of the block tag whose opening marker is at `open` lie. The
// closing tag is the first one after the opening tag.
struct BlockSpan {
    std::string_view name;
    std::size_t inner_from = 0;
    std::size_t close = npos; // npos when the closing tag is missing
    std::size_t end = npos;   // just after the closing tag
};

BlockSpan locate_block(std::string_view page, std::size_t open) {
    BlockSpan span;
    bool closed = false;
    span.name = tag_name(page, open + kBlockOpen.size(), closed);
    span.inner_from = open + kBlockOpen.size() + span.name.size() + (closed ? 1 : 0);
    std::string closing;
    closing.reserve(kBlockClose.size() + span.name.size() + 1);
    closing.append(kBlockClose).append(span.name).append(">");
    span.close = page.find(closing, std::min(span.inner_from, page.size()));
    if (span.close != npos) span.end = span.close + closing.size();
    return span;
}

// A relative path in the program's folder: no absolute path and no ".." step.
bool includable(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (path.substr(start, i - start) == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

// Splits file bytes into lines (CR LF, LF or lone CR) joined with LF; a line
// end after the last line adds nothing.
std::string join_lines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            if (i + 1 < bytes.size()) out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> include_replacement(const FoundTag& tag, int* includes) {
    if (tag.name == "CONTENTS") return tag.inner;
    if (tag.name != "INCLUDE") return std::nullopt;
    if (includes && ++*includes > kMaxIncludes) return "Too many INCLUDE tags : " + html_escape(tag.inner);
    std::string bytes;
    try {
        if (includable(tag.inner) && platform::read_file_if_exists(tag.inner, bytes)) return join_lines(bytes);
    } catch (const EInOutError&) {
        // a folder or an unreadable file: reported like a missing one
    }
    return "Can't Open File : " + html_escape(tag.inner);
}

std::string dispatch(const FoundTag& tag, const std::vector<TagHandler>& handlers, int& includes) {
    if (auto text = include_replacement(tag, &includes)) return std::move(*text);
    for (const TagHandler& handler : handlers)
        if (auto text = handler(tag)) return std::move(*text);
    return std::string(kUnknownTag);
}

// The page being filled: finished text that holds no tag the current pass
// looks for, then the rest (buf_ from cur_). Replacements near the front of
// the rest are written in place, so filling a page costs about its length
// plus the replacements, not a page copy per tag.
class PageText {
public:
    explicit PageText(std::string page) : buf_(std::move(page)) {}

    std::string_view rest() const { return std::string_view(buf_).substr(cur_); }

    // Moves the first `n` bytes of the rest to the finished text.
    void finish(std::size_t n) {
        done_.append(buf_, cur_, n);
        cur_ += n;
    }

    // The rest becomes rest[0, keep) + replacement + rest[drop_to, end).
    void splice(std::size_t keep, std::size_t drop_to, std::string_view replacement) {
        const std::size_t end = cur_ + drop_to;
        const std::size_t need = keep + replacement.size();
        if (need <= end) {
            const std::size_t start = end - need;
            if (keep) std::memmove(&buf_[start], &buf_[cur_], keep);
            if (!replacement.empty()) std::memcpy(&buf_[start + keep], replacement.data(), replacement.size());
            cur_ = start;
            return;
        }
        const std::size_t tail = buf_.size() - end;
        const std::size_t room = std::max(tail, replacement.size()); // for later replacements
        std::string next;
        next.reserve(room + need + tail);
        next.assign(room, '\0');
        next.append(buf_, cur_, keep).append(replacement).append(buf_, end, npos);
        buf_.swap(next);
        cur_ = room;
    }

    void replace_all(std::string_view text) {
        done_.clear();
        buf_.assign(text);
        cur_ = 0;
    }

    std::string take() {
        done_.append(buf_, cur_, npos);
        buf_.clear();
        cur_ = 0;
        return std::move(done_);
    }

private:
    std::string done_;
    std::string buf_;
    std::size_t cur_ = 0;
};

// Handles the block tag at `open` of the rest; false when its closing tag is
// missing (the page has then become the error text).
bool fill_block_tag(PageText& text, std::size_t open, const std::vector<TagHandler>& handlers, int& includes,
                    std::size_t& replaced_end, std::size_t& replacement_size) {
    const std::string_view rest = text.rest();
    const BlockSpan span = locate_block(rest, open);
    if (span.close == npos) {
        text.replace_all(kPageError);
        return false;
    }
    FoundTag tag;
    tag.name.assign(span.name);
    tag.inner.assign(rest.substr(span.inner_from, span.close - span.inner_from));
    tag.kind = "TAG";
    const std::string replacement = dispatch(tag, handlers, includes);
    replaced_end = span.end;
    replacement_size = replacement.size();
    text.splice(open, span.end, replacement);
    return true;
}

} // namespace

std::string read_template(const std::string& path) {
    std::string bytes;
    if (!platform::read_file_if_exists(path, bytes)) return "";
    return join_lines(bytes);
}

FoundTag find_block_tag(std::string_view page) {
    FoundTag tag;
    tag.kind = "TAG";
    const std::size_t open = page.find(kBlockOpen);
    if (open == npos) return tag;
    const BlockSpan span = locate_block(page, open);
    if (span.close == npos) {
        tag.name = page.find(kBlockClose) == npos ? "" : std::string(span.name);
        return tag;
    }
    tag.name.assign(span.name);
    tag.inner.assign(page.substr(span.inner_from, span.close - span.inner_from));
    return tag;
}

FoundTag find_value_tag(std::string_view page) {
    FoundTag tag;
    tag.kind = "VALUE";
    const std::size_t open = page.find(kValueOpen);
    if (open == npos) return tag;
    bool closed = false;
    tag.name.assign(tag_name(page, open + kValueOpen.size(), closed));
    return tag;
}

std::string replace_block_tag(std::string_view replacement, std::string_view page, const FoundTag& tag) {
    const std::size_t open = page.find(kBlockOpen);
    if (open == npos) return std::string(kPageError);
    const std::string closing = std::string(kBlockClose) + tag.name + ">";
    const std::size_t close = page.find(closing, std::min(open + kBlockOpen.size() + tag.name.size(), page.size()));
    if (close == npos) return std::string(kPageError);
    std::string out;
    out.reserve(open + replacement.size() + page.size() - close);
    out.append(page.substr(0, open)).append(replacement).append(page.substr(close + closing.size()));
    return out;
}

std::string replace_value_tag(std::string_view replacement, std::string_view page, const FoundTag& tag) {
    const std::size_t open = page.find(kValueOpen);
    if (open == npos) return std::string(page);
    const std::size_t end = std::min(page.size(), open + kValueOpen.size() + tag.name.size() + 1);
    std::string out;
    out.reserve(page.size() + replacement.size());
    out.append(page.substr(0, open)).append(replacement).append(page.substr(end));
    return out;
}

bool handle_include_tags(const FoundTag& tag, std::string& page) {
    std::optional<std::string> text = include_replacement(tag, nullptr);
    if (!text) return false;
    page = tag.kind == "VALUE" ? replace_value_tag(*text, page, tag) : replace_block_tag(*text, page, tag);
    return true;
}

// Block tags first, outermost first and in page order; then value tags. After
// every replacement the search starts again from the front of the page; the
// text before the replaced tag cannot hold a tag the pass looks for, so it is
// set aside instead of being searched again. A value tag's replacement may
// bring block tags in; they are looked for inside that replacement only.
std::string fill_template(std::string page, const std::vector<TagHandler>& handlers) {
    int includes = 0;
    PageText text(std::move(page));
    std::size_t replaced_end = 0, replacement_size = 0;

    for (;;) {
        std::size_t open = text.rest().find(kBlockOpen);
        if (open == npos) break;
        if (open > kSeam) {
            text.finish(open - kSeam);
            open = kSeam;
        }
        fill_block_tag(text, open, handlers, includes, replaced_end, replacement_size);
    }

    text = PageText(text.take());
    std::size_t block_limit = 0; // block tags can only start before this offset of the rest
    for (;;) {
        if (block_limit > 0) {
            const std::string_view rest = text.rest();
            const std::size_t window = std::min(rest.size(), block_limit + kBlockOpen.size() - 1);
            const std::size_t open = rest.substr(0, window).find(kBlockOpen);
            if (open != npos) {
                if (fill_block_tag(text, open, handlers, includes, replaced_end, replacement_size))
                    block_limit = open + replacement_size + (block_limit > replaced_end ? block_limit - replaced_end : 0);
                else
                    block_limit = 0;
                continue;
            }
            block_limit = 0;
        }
        std::size_t open = text.rest().find(kValueOpen);
        if (open == npos) break;
        if (open > kSeam) {
            text.finish(open - kSeam);
            open = kSeam;
        }
        const std::string_view rest = text.rest();
        FoundTag tag;
        tag.kind = "VALUE";
        bool closed = false;
        tag.name.assign(tag_name(rest, open + kValueOpen.size(), closed));
        const std::size_t end = std::min(rest.size(), open + kValueOpen.size() + tag.name.size() + 1);
        const std::string replacement = dispatch(tag, handlers, includes);
        text.splice(open, end, replacement);
        block_limit = open + replacement.size();
    }
    return text.take();
}

TagHandler shared_program_tags(bool queryval_encoded, bool with_query, std::vector<int> selected_menu_items) {
    return [=](const FoundTag& tag) -> std::optional<std::string> {
        if (tag.name == "QUERYVAL") {
            const std::string value = form_field(tag.inner, form_text);
            return queryval_encoded ? url_encode_field(value) : html_escape(value);
        }
        if (tag.name == "QUERY" && with_query) return html_escape(form_text);
        if (tag.name == "MENUSELECT") {
            const int item = int_from_text(tag.inner);
            const bool selected =
                std::find(selected_menu_items.begin(), selected_menu_items.end(), item) != selected_menu_items.end();
            return std::string(selected ? "_sel" : "");
        }
        return std::nullopt;
    };
}

std::string html_select(const std::vector<std::string>& items, std::string_view field_name,
                        std::string_view value_mode, std::string_view selected_value,
                        std::string_view attributes) {
    std::string out = "<select ";
    out.append(attributes).append(" name=\"").append(field_name).append("\">");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string value = value_mode == "value"      ? items[i]
                                  : value_mode == "startat1" ? std::to_string(i + 1)
                                                             : std::to_string(i);
        const bool selected = !selected_value.empty() && selected_value == value;
        out.append("   <option value=\"").append(html_escape(value)).append(selected ? "\" SELECTED>" : "\">");
        out.append(html_escape(items[i])).append("</option>\n");
    }
    out += "</select>";
    return out;
}

std::string html_link(std::string_view address, std::string_view content) {
    std::string out = "<a border=0 href=\"";
    out.append(address).append("\">").append(content).append("</a>");
    return out;
}

} // namespace vv::cgi
