/*
 * Serves the online resources pages as a CGI program: run_saphine either streams a stored file
 * (page "getfile") or fills a page template whose own tags saphine_tag_handler answers. Both paths
 * load the tree file once into a TreeSource; a load failure is kept as text, which the tree tag
 * shows in place of the tree and which makes the download answer "not available". The tree tag
 * turns each shown node into a caption and hands the list to the tree widget. node_data_block
 * writes script variables numbered by the same node indexes that showNode and frm_node use, so a
 * caption, its data and its download all agree on one index.
 */
#include "online/saphine_pages.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cgi/cgi_program.h"
#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::online {

namespace {

// Wraps a picture name from the System images folder in a fixed 18 by 20 img tag; the name goes in
// unescaped, and every caller here passes a literal.
std::string expander(const char *picture) {
    return std::string("<img border=0 width=\"18\" height=\"20\" src=\"../Images/System/") + picture + "\">";
}

// Links and files are the leaf items with details; any other type, including "directory" or the
// empty type of a node without the key, is drawn as a folder name.
bool is_link_or_file(std::string_view type) {
    return type == "link" || type == "file";
}

// tagged_value without a copy: the value after the first 0xA1 key 0xA1 of
// `text`, up to the next 0xA1. The page reads every field of thousands of
// nodes, so this spares an allocation per field.
std::string_view field(std::string_view text, std::string_view key) {
    // A hit counts only when a mark sits right before and right after it, so a key inside a value
    // or inside a longer key is skipped ("name" inside "ofilename" has 'e' before it) and the
    // search resumes one byte later. A missing key gives an empty view, the same as an empty
    // value.
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        // The end >= size test also guarantees that end + 1 below is within the text.
        if (at == 0 || text[at - 1] != kTagMark || end >= text.size() || text[end] != kTagMark)
            continue;
        // The value runs to the next mark or to the end of the text, so the last field of a node
        // needs no closing mark.
        std::string_view rest = text.substr(end + 1);
        return rest.substr(0, rest.find(kTagMark));
    }
    return {};
}

} // namespace

// With both flags set, the first node starts open and a branch that is the last of its siblings
// gets the plain children wrapper without the dotted line.
TreeRec saphine_tree_settings() {
    TreeRec s;
    s.open_image_inner = expander("System_online_tree_open_t.gif");
    s.closed_image_inner = expander("System_online_tree_closed_t.gif");
    s.open_image_last = expander("System_online_tree_open_l.gif");
    s.closed_image_last = expander("System_online_tree_closed_l.gif");
    s.open_image_base = expander("System_online_tree_open_b.gif");
    s.closed_image_base = expander("System_online_tree_closed_b.gif");
    // The continued wrapper draws the dotted vertical line in an 18-pixel column beside the
    // children, joining the parent to its following sibling; the last wrapper leaves that column
    // blank.
    s.children_start_continued =
        "<table cellspacing=\"0\" cellpadding=\"0\" border=0><tr><td width=\"18\" "
        "background=\"../Images/System/System_online_tree_dotted_line1.gif\"></td><td>";
    s.children_end_continued = "</td></tr></table>";
    s.children_start_last =
        "<table cellspacing=\"0\" cellpadding=\"0\" border=0><tr><td width=\"18\"></td><td>";
    s.children_end_last = "</td></tr></table>";
    // The script looks up window[tree name + "OpenHTML_" + letter], so this name must match the
    // one data() is given, which is why both take these same settings.
    s.tree_name = "tree1";
    s.last_branch_plain_start = true;
    s.first_node_open = true;
    return s;
}

std::string node_caption(const OnlineTree &tree, std::size_t index) {
    const std::string_view text = tree.node_at(index).text;
    const std::string_view type = field(text, "type");
    const bool item = is_link_or_file(type);
    std::string out = "<table cellpadding=0 cellspacing=0 border=0><tr>";
    // A folder gets the folder picture; a link or file below the top level gets a dotted
    // connector, the t form when a later sibling follows and the l form when it is the last; a
    // top-level link or file gets neither.
    if (type == "directory") {
        out += "<td width=\"19\"><img border=0 width=\"17\" height=\"15\" "
               "src=\"../Images/System/System_online_tree_directory.gif\"></td>";
    } else if (item && tree.node_at(index).level > 0) {
        out += "<td>";
        out += expander(tree.has_next_sibling(index) ? "System_online_tree_dotted_t.gif"
                                                     : "System_online_tree_dotted_l.gif");
        out += "</td>";
    }
    // The icon name comes from the node text, so it is HTML-escaped before it goes into the src
    // attribute; a node without filenamegif shows no icon.
    const std::string_view gif = field(text, "filenamegif");
    if (!gif.empty()) {
        out += "<td width=\"19\"><img border=0 width=\"16\" height=\"16\" src=\"../Images/Online/icon_";
        out += cgi::html_escape(gif);
        out += "\"></td>";
    }
    out += "<td class=\"normal\"><nobr>";
    // A link or file shows its details; a folder's name opens and closes it
    // as its expander does.
    if (item)
        out += "<a href=\"javascript:showNode(" + std::to_string(index) + ");\" class=\"tlnk\">";
    else
        out += "<span class=\"tlnk\" style=\"cursor:pointer\" onclick=\"javascript:clickTreeName(this);\">";
    // Node 0 is always captioned with the fixed title rather than its stored name.
    out += index == 0 ? std::string("Online Resources") : cgi::html_escape(field(text, "name"));
    out += item ? "</a>" : "</span>";
    out += "</nobr></td></tr></table>";
    return out;
}

// Walks the nodes in file order; a node whose hidden setting reads true is skipped together with
// its whole subtree by jumping to subtree_end. Because only whole subtrees are dropped, each shown
// node still has its parent before it, keeping the widget's one-level-deeper rule.
std::string resource_tree_html(const OnlineTree &tree) {
    std::vector<HtmlTreeNode> shown;
    shown.reserve(tree.size());
    for (std::size_t i = 0; i < tree.size();) {
        if (setting_to_bool(field(tree.node_at(i).text, "hidden"))) {
            i = tree.subtree_end(i);
            continue;
        }
        shown.push_back({tree.node_at(i).level, node_caption(tree, i)});
        ++i;
    }
    return Ttesmon_webstandard_tree(std::move(shown), saphine_tree_settings()).render();
}

std::string node_data_block(const OnlineTree &tree) {
    static const char *const file_vars[][2] = {{"DisplayName", "name"},
                                               {"OrigFileName", "ofilename"},
                                               {"FileSize", "fsize"},
                                               {"IconName", "filenamegif"},
                                               {"Notes", "notes"}};
    static const char *const link_vars[][2] = {
        {"DisplayName", "name"}, {"LinkName", "url"}, {"IconName", "filenamegif"}, {"Notes", "notes"}};
    // Writes variables for every node, hidden ones included, so each index a caption passes to
    // showNode has its data. Node 5 of type file gives n5Type, n5DisplayName, n5OrigFileName and
    // so on; a folder gets only n5Type. The reserve guesses about 200 bytes per node.
    std::string out = "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\n";
    out.reserve(tree.size() * 200);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const std::string prefix = "var n" + std::to_string(i);
        const std::string_view text = tree.node_at(i).text;
        const std::string_view type = field(text, "type");
        auto line = [&](const char *var, std::string_view value) {
            out += prefix;
            out += var;
            out += " = \"";
            out += cgi::js_string_escape(value);
            out += "\";\n";
        };
        line("Type", type);
        if (type == "file") {
            for (const auto &v : file_vars)
                line(v[0], field(text, v[1]));
        } else if (type == "link") {
            for (const auto &v : link_vars)
                line(v[0], field(text, v[1]));
        }
    }
    out += "//--></SCRIPT>";
    return out;
}

// Only the level error and the file error are caught and kept as text, leaving the tree empty; any
// other exception still propagates to the caller.
TreeSource load_tree_source(Base base) {
    TreeSource source;
    try {
        source.tree = load_tree(base);
    } catch (const TreeLevelError &e) {
        source.error = e.what();
    } catch (const EInOutError &e) {
        source.error = e.what();
    }
    return source;
}

cgi::TagHandler saphine_tag_handler(const TreeSource &source) {
    // The lambda holds source by reference, hence the lifetime rule. CONTENTS returns its inner
    // text unchanged, DOLOAD becomes nothing, and any other tag name gives nullopt.
    return [&source](const cgi::FoundTag &tag) -> std::optional<std::string> {
        const std::string &name = tag.name;
        if (name == "CONTENTS")
            return tag.inner;
        if (name == "RESOURCETREE") {
            if (!source.error.empty())
                return "<p class=\"normal\">" + cgi::html_escape(source.error) + "</p>";
            return resource_tree_html(source.tree);
        }
        if (name == "RESOURCETREESCRIPTS")
            return Ttesmon_webstandard_tree::scripts();
        if (name == "RESOURCETREEDATA")
            return Ttesmon_webstandard_tree::data(saphine_tree_settings());
        if (name == "RESOURCETREENODEDATA")
            return node_data_block(source.tree);
        if (name == "DOLOAD")
            return std::string();
        return std::nullopt;
    };
}

// The folder prefix is compared with ASCII letter case folded, and the value must be longer than
// the prefix. The rest must be a bare name: not "." or "..", with no slash, backslash or control
// byte, so it stays directly inside that folder.
std::optional<std::string> stored_copy_path(Base base, std::string_view filename) {
    const std::string_view folder = kStoredFilesFolder;
    if (filename.size() <= folder.size())
        return std::nullopt;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(filename[i]) != lower(folder[i]))
            return std::nullopt;
    }
    std::string_view name = filename.substr(folder.size());
    if (name == "." || name == "..")
        return std::nullopt;
    for (char c : name) {
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    // The value passes to data_path with its own letter case, not the folder's.
    return data_path(base, std::string(filename));
}

// Drops every byte below 0x20 and 0x7f, so a CR or LF in the stored name cannot end the
// Content-Disposition line; quotes, spaces and high bytes are kept.
std::string download_name(std::string_view ofilename) {
    std::string out;
    for (char c : ofilename) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    }
    return out;
}

bool send_in_blocks(int in_fd, const std::function<std::size_t(const char *, std::size_t)> &write_block) {
    char block[2048];
    for (;;) {
        // A read interrupted by a signal is retried; end of file gives true, any other read error
        // false.
        ssize_t got = ::read(in_fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        // A short write from write_block stops the copy with false.
        if (write_block(block, static_cast<std::size_t>(got)) < static_cast<std::size_t>(got))
            return false;
    }
}

namespace {

// Loops because write may take fewer bytes than offered; retries on EINTR and stops on an error or
// a zero write. The count it returns is what send_in_blocks compares with the block length.
std::size_t write_stdout(const char *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(STDOUT_FILENO, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    return done;
}

// An ordinary HTML page with its own header, sent before any download header, so a refused request
// never gets attachment headers.
void write_not_available() {
    cgi::write_html_header();
    cgi::write_response_line(
        "<html><head><meta charset=\"windows-1252\"><title>File not available</title></head>"
        "<body><p class=\"normal\">The file you asked for is not available.</p></body></html>");
}

// Opens the stored copy of the file node `index`; -1 when the index is not a
// file node of the tree, its path is refused, or the copy cannot be opened.
int open_stored_copy(const TreeSource &source, std::int64_t index) {
    // A tree that failed to load, a negative index or one at or past the size is refused before
    // any lookup; the unsigned cast comes only after the sign test.
    if (!source.error.empty() || index < 0 || static_cast<std::uint64_t>(index) >= source.tree.size())
        return -1;
    auto i = static_cast<std::size_t>(index);
    // Only file nodes have a stored copy, so links and folders are refused here.
    if (source.tree.value(i, "type") != "file")
        return -1;
    std::optional<std::string> path = stored_copy_path(Base::Cgi, source.tree.value(i, "filename"));
    if (!path)
        return -1;
    // The fstat test refuses anything that opened but is not a regular file, such as a folder with
    // a matching name.
    int fd = ::open(platform::native_path(*path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int send_download() {
    TreeSource source = load_tree_source(Base::Cgi);
    // The index is checked only inside open_stored_copy; once it gives a descriptor, the index is
    // a valid file node, which makes the cast and lookup below valid.
    std::int64_t index = int_from_text(cgi::form_field("frm_node", cgi::form_text));
    int fd = open_stored_copy(source, index);
    if (fd < 0) {
        write_not_available();
        return 0;
    }
    std::string name = download_name(source.tree.value(static_cast<std::size_t>(index), "ofilename"));
    // Headers go out only after the file has opened, and the empty line ends them before the raw
    // bytes. From here on the response can no longer become an error page, so a failed copy just
    // ends the body early.
    cgi::write_response_line("Content-Type: application/x-msdownload; ");
    cgi::write_response_line("Content-Disposition: attachment;filename=" + name);
    cgi::write_response_line("");
    send_in_blocks(fd, write_stdout);
    ::close(fd);
    return 0;
}

} // namespace

int run_saphine() {
    // The download writes its own header, so the page choice comes first.
    const char *query = std::getenv("QUERY_STRING");
    // A missing QUERY_STRING counts as empty, which chooses the tree page.
    if (cgi::form_field("page", query ? query : "") == "getfile") {
        cgi::read_cgi_request();
        return send_download();
    }
    // source lives here, outside the callback, so the reference the tag handler keeps stays valid
    // while run_cgi_program fills the template.
    TreeSource source;
    return cgi::run_cgi_program([&source] {
        source = load_tree_source(Base::Cgi);
        return cgi::PageChoice{kSaphineTemplate, {saphine_tag_handler(source)}};
    });
}

} // namespace vv::online
