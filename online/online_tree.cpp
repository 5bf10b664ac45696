/*
 * Holds a tree as a flat pre-order list of levelled nodes and answers every structural question by
 * scanning that list for deeper or shallower levels. parse checks that the levels step down at
 * most one at a time, and serialize writes them back as tabs. next_sibling_ is a cache that
 * index_siblings rebuilds after each change to the structure. The console works through
 * update_tree, which loads, edits, sorts and saves under the file's lock. The rest builds node
 * texts with their values made fit for one line and picks free names for stored files and icons.
 */
#include "online/online_tree.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "foundation/tesmon_standard_functions.h"
#include "platform/file_lock.h"
#include "platform/paths.h"

namespace vv::online {

std::string root_text() {
    return tagged_field("name", "Online Root") + tagged_field("type", "directory") +
           tagged_field("key", "111");
}

// Only the "key" value is compared, so any node whose key is "111" counts as the root whatever its
// name.
bool is_root_text(std::string_view text) {
    return tagged_value("key", text) == "111";
}

TreeLevelError::TreeLevelError(int level, const std::string &item)
    : std::runtime_error("Invalid level (" + std::to_string(level) + ") for item \"" + item + "\""),
      level_(level) {}

// The sibling cache is built here so that it matches nodes_ from the start.
OnlineTree::OnlineTree(std::vector<TreeNode> nodes) : nodes_(std::move(nodes)) {
    index_siblings();
}

OnlineTree OnlineTree::parse(std::string_view bytes) {
    std::vector<TreeNode> nodes;
    // Starting at -1 means the first node may only be at depth 0. For "a", then "\t\tb", the
    // second line has depth 2, which is more than 0+1, so TreeLevelError(2, "b") is raised.
    int previous = -1;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        // When no LF is left, end is bytes.size() and pos goes past the end, which ends the loop
        // after the last line.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t depth = 0;
        while (depth < line.size() && (line[depth] == '\t' || line[depth] == ' '))
            ++depth;
        if (depth == line.size())
            continue; // a blank line holds no node
        std::string text(line.substr(depth));
        // A depth past int range is certainly more than one level too deep.
        if (depth > static_cast<std::size_t>(previous + 1))
            throw TreeLevelError(depth > 0x7fffffff ? 0x7fffffff : static_cast<int>(depth), text);
        previous = static_cast<int>(depth);
        nodes.push_back({previous, std::move(text)});
    }
    return OnlineTree(std::move(nodes));
}

std::string OnlineTree::serialize() const {
    std::string out;
    for (const TreeNode &n : nodes_) {
        // Depth is always written as tabs, so spaces in a parsed file come back as tabs on the
        // next save.
        out.append(static_cast<std::size_t>(n.level), '\t');
        out += n.text;
        out += "\r\n";
    }
    return out;
}

std::string OnlineTree::value(std::size_t index, std::string_view key) const {
    return tagged_value(key, node_at(index).text);
}

bool OnlineTree::has_children(std::size_t index) const {
    // In pre-order a node's first child, when it has one, comes right after it, so only the next
    // node's level needs to be checked.
    return index + 1 < nodes_.size() && nodes_[index + 1].level > node_at(index).level;
}

bool OnlineTree::has_next_sibling(std::size_t index) const {
    // The call checks the range (std::out_of_range), which indexing the vector<bool> would not do.
    node_at(index);
    return next_sibling_[index];
}

std::size_t OnlineTree::subtree_end(std::size_t index) const {
    int level = node_at(index).level;
    std::size_t end = index + 1;
    // The subtree is the run of nodes right after index that are deeper than it; the first node at
    // the same level or shallower ends it.
    while (end < nodes_.size() && nodes_[end].level > level)
        ++end;
    return end;
}

std::size_t OnlineTree::parent(std::size_t index) const {
    const int level = node_at(index).level;
    // In pre-order the nearest earlier node that is shallower is the parent; a top-level node
    // finds none and gets npos.
    while (index-- > 0) {
        if (nodes_[index].level < level)
            return index;
    }
    return npos;
}

// From the last node back: a node has a next sibling when a node of its level
// was seen after it before any shallower node.
void OnlineTree::index_siblings() {
    // Example with levels 0,1,1,0: walking back gives false, false, true, true for indexes 3, 2,
    // 1, 0. At index 0 the resize to one entry drops the level-1 mark, and seen[0] is true.
    next_sibling_.assign(nodes_.size(), false);
    std::vector<bool> seen; // seen[level]: a node of that level lies ahead
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        auto level = static_cast<std::size_t>(nodes_[i].level);
        seen.resize(level + 1, false); // deeper levels ahead belong to other subtrees
        next_sibling_[i] = seen[level];
        seen[level] = true;
    }
}

std::size_t OnlineTree::add_child(std::size_t parent, std::string text) {
    // subtree_end also range-checks parent before nodes_[parent] is read. Inserting at the end of
    // the subtree makes the new node the last child.
    std::size_t at = subtree_end(parent);
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at),
                  TreeNode{nodes_[parent].level + 1, std::move(text)});
    // Every change to the structure calls index_siblings again; set_text leaves the levels alone
    // and does not need to.
    index_siblings();
    return at;
}

std::size_t OnlineTree::add_top_level(std::string text) {
    nodes_.push_back({0, std::move(text)});
    index_siblings();
    return nodes_.size() - 1;
}

void OnlineTree::set_text(std::size_t index, std::string text) {
    nodes_.at(index).text = std::move(text);
}

void OnlineTree::remove_subtree(std::size_t index) {
    std::size_t end = subtree_end(index);
    // Indexes after the removed range move down by the number of nodes removed.
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index),
                 nodes_.begin() + static_cast<std::ptrdiff_t>(end));
    index_siblings();
}

namespace {

// Case-insensitive comparison. When one text is a case-insensitive prefix of the other, the
// shorter comes first ("ab" before "ABC"). Equal lengths fall back to byte order ("Ab" before
// "ab").
bool text_before(const std::string &a, const std::string &b) {
    auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
    auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                  [&](char x, char y) { return lower(x) == lower(y); });
    if (ia == a.end() || ib == b.end()) {
        if (a.size() != b.size())
            return a.size() < b.size();
        return a < b;
    }
    return lower(*ia) < lower(*ib);
}

// Appends the siblings in [begin, end) of `in` (all at `level`, each with its
// subtree) to `out`, ordered, and their subtrees likewise.
void sort_range(const std::vector<TreeNode> &in, std::size_t begin, std::size_t end, int level,
                std::vector<TreeNode> &out) {
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    // Each group is a sibling together with its subtree, so the subtree moves with it when the
    // groups are sorted.
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        while (j < end && in[j].level > level)
            ++j;
        groups.emplace_back(i, j);
        i = j;
    }
    // A stable sort keeps siblings whose texts compare equal in their current order.
    std::stable_sort(groups.begin(), groups.end(), [&](const auto &x, const auto &y) {
        return text_before(in[x.first].text, in[y.first].text);
    });
    for (const auto &[first, last] : groups) {
        out.push_back(in[first]);
        sort_range(in, first + 1, last, level + 1, out);
    }
}

} // namespace

void OnlineTree::sort_siblings() {
    std::vector<TreeNode> sorted;
    sorted.reserve(nodes_.size());
    // The result is built in a new vector, because sort_range reads from nodes_ the whole time.
    sort_range(nodes_, 0, nodes_.size(), 0, sorted);
    nodes_ = std::move(sorted);
    index_siblings();
}

OnlineTree load_tree(Base base) {
    std::string bytes;
    // A missing file gives an empty tree instead of an error.
    if (!platform::read_file_if_exists(data_path(base, kTreeFile), bytes))
        return {};
    return OnlineTree::parse(bytes);
}

void save_tree(Base base, const OnlineTree &tree) {
    platform::write_file_atomic(data_path(base, kTreeFile), tree.serialize());
}

OnlineTree load_console_tree(Base base) {
    OnlineTree tree = load_tree(base);
    // Only a tree with no nodes at all gets a root; an existing tree is used as found.
    if (tree.empty())
        tree.add_top_level(root_text());
    tree.sort_siblings();
    return tree;
}

OnlineTree update_tree(Base base, const std::function<bool(OnlineTree &)> &change) {
    // The lock is held from the load through the save, so the change is made against the file as
    // it is at that moment.
    platform::FileLock lock(data_path(base, kTreeFile));
    OnlineTree tree = load_console_tree(base);
    if (change(tree)) {
        // Sorting again before the save keeps the file's siblings in order whatever the change
        // inserted.
        tree.sort_siblings();
        save_tree(base, tree);
    }
    return tree;
}

namespace {

// A raw value as a field can hold it (see the header).
std::string raw(std::string_view value) {
    std::string out(value);
    // Node text lives on one line of the file, so a CR or LF left in a value would split the node
    // when parsed.
    for (char &c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
        else if (static_cast<unsigned char>(c) == 0xA1)
            c = '!';
    }
    return out;
}

} // namespace

std::string folder_text(std::string_view name_typed, bool hidden) {
    const std::string name = raw(name_typed);
    // The sort key comes from the cleaned name, so it never holds a line break either.
    return tagged_field("sort", sort_key(name)) + tagged_field("name", name) +
           tagged_field("type", "directory") + tagged_field("hidden", bool_to_setting(hidden));
}

std::string link_text(std::string_view name_typed, std::string_view url_typed, std::string_view icon_name,
                      std::string_view gif_name, std::string_view notes) {
    const std::string name = raw(name_typed), url = raw(url_typed), icon = raw(icon_name),
                      filenamegif = raw(gif_name);
    return tagged_field("sort", sort_key(name)) + tagged_field("name", name) + tagged_field("type", "link") +
           tagged_field("url", url) + tagged_field("icon", icon) + tagged_field("filenamegif", filenamegif) +
           tagged_field("notes", encode_notes(notes));
}

std::string file_text(std::string_view name_typed, std::string_view stored, std::string_view gif_name,
                      std::string_view chosen_name, std::string_view icon_name, std::string_view fsize,
                      std::string_view notes) {
    const std::string name = raw(name_typed), filename = raw(stored), filenamegif = raw(gif_name),
                      ofilename = raw(chosen_name), icon = raw(icon_name);
    return tagged_field("sort", sort_key(name)) + tagged_field("name", name) + tagged_field("type", "file") +
           tagged_field("filename", filename) + tagged_field("filenamegif", filenamegif) +
           tagged_field("ofilename", ofilename) + tagged_field("icon", icon) + tagged_field("fsize", fsize) +
           tagged_field("notes", encode_notes(notes));
}

std::string sort_key(std::string_view name) {
    return spaces_to_hashes(name);
}

// Cut, not rounded: 12345 gives 12 and 345/100 = 3, so "12.3 k"; 2599999 gives "2.5 Meg(s)".
std::string size_text(std::int64_t bytes) {
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    if (bytes < 1000000)
        return std::to_string(bytes / 1000) + "." + std::to_string(bytes % 1000 / 100) + " k";
    return std::to_string(bytes / 1000000) + "." + std::to_string(bytes % 1000000 / 100000) + " Meg(s)";
}

std::string encode_notes(std::string_view plain) {
    return url_encode_plus(plain);
}

std::string decode_notes(std::string_view encoded) { return url_decode_plus(encoded); }

std::string next_stored_file_name(Base base, std::string_view chosen_path) {
    // Both path separators are accepted, so Windows and POSIX paths both give just the file name.
    std::size_t slash = chosen_path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? chosen_path : chosen_path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    std::string suffix = dot == std::string_view::npos ? "" : "." + platform::component(name.substr(dot + 1));
    // Example: for "C:\docs\report.v2.pdf", with File0 and File1 already stored under that suffix,
    // the result is File2 plus the suffix made from "pdf".
    for (int n = 0;; ++n) {
        std::string stored = std::string(kStoredFilesFolder) + "File" + std::to_string(n) + suffix;
        if (!platform::file_exists(data_path(base, stored)))
            return stored;
    }
}

StoredCopy store_copy(Base base, const std::string &native_source, std::string_view chosen_name) {
    for (;;) {
        std::string stored = next_stored_file_name(base, chosen_name);
        // A false result sends the loop back to pick a new name, so an existing stored file is
        // never written over.
        if (platform::copy_to_new_file(native_source, data_path(base, stored)))
            return {stored, platform::file_size(data_path(base, stored))};
    }
}

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // Only the text is lower-cased, so callers must pass the prefix in lower case.
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

} // namespace

bool is_script_url(std::string_view url) {
    // Browsers drop leading blanks and control bytes, and tabs and line
    // breaks anywhere, before they read the scheme.
    std::string scheme;
    for (char c : url) {
        // The check on an empty scheme skips blanks and control bytes only before the first byte
        // that is kept. Example: " \tJava\nScript:x" collects "JavaScript:".
        if (c == '\t' || c == '\r' || c == '\n' || (scheme.empty() && static_cast<unsigned char>(c) <= 0x20))
            continue;
        scheme += c;
        // The collecting stops at the first ':' or once 17 bytes are held, which is enough for the
        // longest prefix checked.
        if (c == ':' || scheme.size() > 16)
            break;
    }
    for (std::string_view s : {"javascript:", "vbscript:", "data:"})
        if (starts_with_ignoring_case(scheme, s))
            return true;
    return false;
}

std::string shown_url(std::string_view url) {
    // These two schemes are returned as typed; every other address goes through ensure_http.
    if (starts_with_ignoring_case(url, "mailto:") || starts_with_ignoring_case(url, "ftp:"))
        return std::string(url);
    return ensure_http(url);
}

int next_icon_number(Base base, std::string_view prefix) {
    std::string folder = data_path(base, kIconsFolder) + std::string(prefix);
    for (int n = 0;; ++n) {
        std::string stem = folder + std::to_string(n);
        // A number is free only when neither the BMP nor the JPG file exists.
        if (!platform::file_exists(stem + ".BMP") && !platform::file_exists(stem + ".JPG"))
            return n;
    }
}

} // namespace vv::online
