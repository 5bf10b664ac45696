#pragma once
// The tree of online resources: one text file, tv2.dat, one line per node in
// pre-order, each line the node's depth in leading tabs followed by its node
// text (a tagged text). Nodes are addressed by their absolute index, their
// place in file order counting every node. Both the online pages and the
// console's tree screen use this store; only the console writes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_paths.h"

namespace vv::online {

inline constexpr const char *kTreeFile = "Data\\Online\\StructureData\\tv2.dat";
inline constexpr const char *kStoredFilesFolder = "Data\\Online\\OnlineFiles\\";
inline constexpr const char *kIconsFolder = "Data\\Online\\Images\\";
// The site's icons of links and files: "icon_" and a node's `filenamegif` at
// 16 by 16, and the 32 by 32 GIF twins of the console's icons.
inline constexpr const char *kWebIconsFolder = "Data\\Server\\SvrRoot\\Images\\Online\\";

// The root node: the single top-level node, which can be neither edited nor
// deleted (its "key" is "111").
std::string root_text();
bool is_root_text(std::string_view text);

// A line more than one level deeper than the line before it. The message is
// "Invalid level (<level>) for item \"<text>\"".
class TreeLevelError : public std::runtime_error {
  public:
    TreeLevelError(int level, const std::string &item);
    int level() const { return level_; }

  private:
    int level_;
};

struct TreeNode {
    int level = 0;    // 0 for a top-level node
    std::string text; // tagged text
};

class OnlineTree {
  public:
    OnlineTree() = default;
    // From the bytes of a tree file: every leading tab or space counts one
    // level; lines end with CR LF or LF; blank lines hold no node. Raises
    // TreeLevelError for a line more than one level deeper than the previous
    // one (the first line must be at level 0).
    static OnlineTree parse(std::string_view bytes);
    // The file's bytes: depth in tabs, the text, CR LF, per node.
    std::string serialize() const;

    std::size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    const std::vector<TreeNode> &nodes() const { return nodes_; }
    // The node at an absolute index; std::out_of_range past the end.
    const TreeNode &node_at(std::size_t index) const { return nodes_.at(index); }
    // tagged_value of a node's text.
    std::string value(std::size_t index, std::string_view key) const;

    // Structure, by absolute index.
    bool has_children(std::size_t index) const;
    // True when a later node shares the parent (or is also top-level).
    bool has_next_sibling(std::size_t index) const;
    // One past the last node of the subtree rooted at `index`.
    std::size_t subtree_end(std::size_t index) const;
    // The parent's index; npos for a top-level node.
    std::size_t parent(std::size_t index) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Editing (the console). Each returns or keeps absolute indexes of the
    // tree as it stands after the change.
    // Adds `text` as the last child of `parent`; returns its index.
    std::size_t add_child(std::size_t parent, std::string text);
    // Adds a top-level node at the end (the root of an empty tree).
    std::size_t add_top_level(std::string text);
    void set_text(std::size_t index, std::string text);
    // Removes the node and its whole subtree.
    void remove_subtree(std::size_t index);
    // Orders the siblings under every node (and the top-level nodes) by their
    // texts, letter case ignored, byte order on a tie; equal texts keep
    // their order. Subtrees move with their nodes.
    void sort_siblings();

  private:
    explicit OnlineTree(std::vector<TreeNode> nodes);
    void index_siblings();

    std::vector<TreeNode> nodes_;
    std::vector<bool> next_sibling_; // per node: a later sibling exists
};

// The tree file from `base`: an empty tree when the file is absent. Raises
// TreeLevelError or EInOutError.
OnlineTree load_tree(Base base);
// Rewrites the whole tree file at once. Raises EInOutError.
void save_tree(Base base, const OnlineTree &tree);

// The tree as the console edits it: the file's tree, with the root added
// when the file holds no node, siblings in order.
OnlineTree load_console_tree(Base base);
// One change of the console, applied to the tree file as it is on disk at
// that moment: under the tree file's lock, load_console_tree, let `change`
// edit the tree (it returns false to write nothing), order the siblings and
// rewrite the file at once. Returns the tree as it now stands. Raises
// TreeLevelError or EInOutError; the file is then as it was.
OnlineTree update_tree(Base base, const std::function<bool(OnlineTree &)> &change);

// Node texts, keys in their fixed order; names, addresses and file names are
// stored raw, the notes (given plain) in the plus form. A raw value cannot
// hold the bytes that end a line or a field: CR and LF become spaces, 0xA1
// becomes "!".
std::string folder_text(std::string_view name, bool hidden);
std::string link_text(std::string_view name, std::string_view url, std::string_view icon,
                      std::string_view filenamegif, std::string_view notes);
std::string file_text(std::string_view name, std::string_view filename, std::string_view filenamegif,
                      std::string_view ofilename, std::string_view icon, std::string_view fsize,
                      std::string_view notes);

// Sort key of a display name: spaces become "#", "!" appended.
std::string sort_key(std::string_view name);
// "999 bytes", "12.3 k", "2.5 Meg(s)": digits cut, not rounded.
std::string size_text(std::int64_t bytes);

// Notes in the plus form: letters, digits and ! $ ' ( ) * - . @ _ kept, space
// as "+", other bytes as "%" and two lower-case hex digits.
std::string encode_notes(std::string_view plain);
// The inverse: "+" a space, "%%" a per-cent sign, "%" and two hex digits the
// byte; any other "%" stays as it is.
std::string decode_notes(std::string_view encoded);

// The `filename` value for a new stored copy of the file chosen at
// `chosen_path`: "Data\Online\OnlineFiles\File" N "." ext, with ext the part
// of the chosen file's name after its last "." and N the lowest number from
// 0 for which no such stored file exists. A name without "." gives "File" N.
std::string next_stored_file_name(Base base, std::string_view chosen_path);
// A published file's stored copy: its `filename` value and its size.
struct StoredCopy {
    std::string filename;
    std::int64_t size = 0;
};
// Copies the file at the native path `native_source` (the administrator's
// `chosen_name`) to the next free stored-file name. The copy appears under
// its name only when whole and never replaces a stored file. Raises
// EInOutError.
StoredCopy store_copy(Base base, const std::string &native_source, std::string_view chosen_name);

// True for an address a browser would run as script ("javascript:",
// "vbscript:", "data:"), in any letter case and with the blanks and control
// bytes browsers skip.
bool is_script_url(std::string_view url);
// A link's address as the console shows it: "http://" put in front unless it
// holds "://" or is a "mailto:" or "ftp:" address, which stay as typed.
std::string shown_url(std::string_view url);

// Lowest N from 0 for which neither <prefix>N.BMP nor <prefix>N.JPG exists in
// Data\Online\Images\ (prefix "online" or "urlicon").
int next_icon_number(Base base, std::string_view prefix);

} // namespace vv::online
