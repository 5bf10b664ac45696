#pragma once
// The tree page widget: draws a tree of finished HTML captions as nested
// tables whose branches open and close in the browser without a new request,
// and supplies the script (clickTreeNode) and the script data (the expander
// pictures) the page needs.
#include <string>
#include <vector>

namespace vv::online {

struct TreeRec {
    std::string current_image;            // working field: expander of the node being drawn
    std::string current_closed_image;     // working field: the matching closed image
    std::string open_image_inner;         // closed branch with a following sibling
    std::string closed_image_inner;       // open branch with a following sibling
    std::string open_image_last;          // closed branch, last of its siblings
    std::string closed_image_last;        // open branch, last of its siblings
    std::string open_image_base;          // the closed first node
    std::string closed_image_base;        // the open first node
    std::string children_start_continued; // around the children of a branch with a following sibling
    std::string children_end_continued;
    std::string children_start_last; // around the children of a branch that is the last sibling
    std::string children_end_last;
    std::string spare1;
    std::string tree_name; // prefix of the script variables
    std::string spare2;
    bool last_branch_plain_start = true; // clear: every branch gets the continued wrappers
    bool first_node_open = true;
};

// One node of the tree to draw, in pre-order: its depth (0 for a top-level
// node; a node is at most one level deeper than the one before it) and its
// caption, finished HTML written as it is.
struct HtmlTreeNode {
    int level = 0;
    std::string caption;
};

class Ttesmon_webstandard_tree {
  public:
    Ttesmon_webstandard_tree(std::vector<HtmlTreeNode> tree, const TreeRec &settings);

    // HTML of the whole tree.
    std::string render();
    // The fixed script block with clickTreeNode.
    static std::string scripts();
    // The script block declaring the six expander pictures of `settings`.
    static std::string data(const TreeRec &settings);
    std::string data() const { return data(settings_); }

  private:
    std::vector<HtmlTreeNode> tree_;
    TreeRec settings_;
    std::string current_letter_;
};

} // namespace vv::online
