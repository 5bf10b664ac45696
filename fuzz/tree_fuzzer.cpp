// The online tree loader over any bytes, then what the pages and the console
// do with a tree: walk every node's family, read its values, write it out
// (the written tree must read back the same), sort it and cut a branch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/online_tree.h"

using namespace vv::online;

namespace {

bool same_nodes(const OnlineTree &a, const OnlineTree &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.node_at(i).level != b.node_at(i).level || a.node_at(i).text != b.node_at(i).text)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    OnlineTree tree;
    try {
        tree = OnlineTree::parse(std::string_view(reinterpret_cast<const char *>(bytes), size));
    } catch (const TreeLevelError &) {
        return 0;
    }
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree.has_children(i);
        tree.has_next_sibling(i);
        if (tree.subtree_end(i) <= i || tree.subtree_end(i) > tree.size())
            std::abort();
        std::size_t p = tree.parent(i);
        if (p != OnlineTree::npos && (p >= i || tree.node_at(p).level + 1 != tree.node_at(i).level))
            std::abort();
        for (const char *key : {"type", "name", "url", "filename", "ofilename", "notes", "key"})
            decode_notes(tree.value(i, key));
        is_root_text(tree.node_at(i).text);
    }
    // Node texts that hold a line end or start with a tab or space cannot
    // round-trip by design; the others must.
    bool plain = true;
    for (const TreeNode &n : tree.nodes())
        if (n.text.find_first_of("\r\n") != std::string::npos || n.text.empty() || n.text[0] == '\t' ||
            n.text[0] == ' ')
            plain = false;
    if (plain && !same_nodes(OnlineTree::parse(tree.serialize()), tree))
        std::abort();
    tree.sort_siblings();
    if (!tree.empty()) {
        tree.add_child(0, "child");
        tree.remove_subtree(tree.size() / 2);
    }
    return 0;
}
