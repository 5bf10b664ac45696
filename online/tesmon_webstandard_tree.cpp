/*
 * Draws a pre-ordered list of captioned nodes as nested HTML tables and supplies the script and
 * script data that open and close branches in the browser. render first works out which nodes have
 * a later sibling, then writes each node; a node with children gets an expander span and a row,
 * shown or hidden, that holds its children inside the continued or last wrapper. Each span carries
 * the tree name and a letter t, l or b, which clickTreeNode joins into the name of a variable that
 * data() declares, so render and data must be given the same settings.
 */
#include "online/tesmon_webstandard_tree.h"

#include <utility>

namespace vv::online {

Ttesmon_webstandard_tree::Ttesmon_webstandard_tree(std::vector<HtmlTreeNode> tree, const TreeRec &settings)
    : tree_(std::move(tree)), settings_(settings) {}

// Drawn without recursion, so that a deep tree cannot exhaust the stack: each
// open branch leaves its closing text on a stack, popped when a node at its
// level or above comes.
std::string Ttesmon_webstandard_tree::render() {
    const std::size_t n = tree_.size();
    // next_sibling[i]: a later node shares node i's parent.
    std::vector<bool> next_sibling(n, false);
    {
        std::vector<bool> seen;
        // Scanning backwards, seen[level] says whether a later node sat at that level with no
        // shallower node between. Resizing to level + 1 drops deeper entries, resetting them when
        // the scan climbs to a parent. For r, a, a1, a2, b, b1, c this marks a, a1 and b true and
        // the rest false.
        for (std::size_t i = n; i-- > 0;) {
            auto level = static_cast<std::size_t>(tree_[i].level);
            seen.resize(level + 1, false);
            next_sibling[i] = seen[level];
            seen[level] = true;
        }
    }

    // Only an estimate: each caption plus about 300 bytes of table markup.
    std::size_t size = 0;
    for (const HtmlTreeNode &node : tree_)
        size += node.caption.size() + 300;
    std::string out;
    out.reserve(size);
    std::vector<std::pair<int, const std::string *>> closers; // level of the branch, its children end
    for (std::size_t i = 0; i < n; ++i) {
        const HtmlTreeNode &node = tree_[i];
        // Closes every open branch at this node's level or deeper before drawing it; each close
        // writes the branch's children end and then ends the table that held its expander row.
        while (!closers.empty() && closers.back().first >= node.level) {
            out += *closers.back().second;
            out += "</td></tr></table>";
            closers.pop_back();
        }
        // The expander and letter the parent hands to each child; the first
        // node of the tree is the base.
        if (i == 0) {
            settings_.current_image = settings_.open_image_base;
            settings_.current_closed_image = settings_.closed_image_base;
            current_letter_ = "b";
        } else if (next_sibling[i]) {
            settings_.current_image = settings_.open_image_inner;
            settings_.current_closed_image = settings_.closed_image_inner;
            current_letter_ = "t";
        } else {
            settings_.current_image = settings_.open_image_last;
            settings_.current_closed_image = settings_.closed_image_last;
            current_letter_ = "l";
        }
        // Only the first node can start open, and then it shows closed_image_base, the picture for
        // an open first node; every other branch starts closed with current_image.
        bool open = i == 0 && settings_.first_node_open;
        const std::string &image = open ? settings_.closed_image_base : settings_.current_image;

        // A node has children exactly when the next node is deeper, which relies on pre-order
        // input; a leaf is written as its bare caption with no expander.
        bool has_children = i + 1 < n && tree_[i + 1].level > node.level;
        if (!has_children) {
            out += node.caption;
            continue;
        }
        out += "<table border=0 cellspacing=0 cellpadding=0><tr><td width=10><span "
               "onclick=\"javascript:clickTreeNode(this);\" state=\"";
        out += open ? "open" : "closed";
        out += "\" name=\"";
        out += settings_.tree_name;
        out += "\" letter=\"";
        out += current_letter_;
        out += "\" style=\"cursor:pointer\">";
        out += image;
        out += "</span></td><td width=\"100%\">";
        out += node.caption;
        out += "</td></tr><tr style=\"";
        out += open ? "" : "display:none;";
        out += "\"><td colspan=2>";
        // With last_branch_plain_start cleared every branch takes the continued wrappers; with it
        // set, only a branch with a later sibling does. The matching end is kept as a pointer into
        // settings_, which does not move during render.
        bool continued = next_sibling[i] || !settings_.last_branch_plain_start;
        out += continued ? settings_.children_start_continued : settings_.children_start_last;
        closers.emplace_back(node.level,
                             continued ? &settings_.children_end_continued : &settings_.children_end_last);
    }
    // Branches still open after the last node, at most one per level, close here.
    while (!closers.empty()) {
        out += *closers.back().second;
        out += "</td></tr></table>";
        closers.pop_back();
    }
    return out;
}

// clickTreeNode takes the second row of the table holding the span as the children row, sets the
// picture from the variable named by the span's name and letter, and flips state and display
// together.
std::string Ttesmon_webstandard_tree::scripts() {
    return "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"
           "\n"
           "function clickTreeNode(node) {\n"
           "  var row = node.parentNode.parentNode.parentNode.childNodes[1];\n"
           "  if (node.getAttribute(\"state\") == \"open\") {\n"
           "    node.innerHTML = window[node.getAttribute(\"name\") + \"OpenHTML_\" + "
           "node.getAttribute(\"letter\")];\n"
           "    node.setAttribute(\"state\", \"closed\");\n"
           "    row.style.display = \"none\";\n"
           "  } else {\n"
           "    node.innerHTML = window[node.getAttribute(\"name\") + \"ClosedHTML_\" + "
           "node.getAttribute(\"letter\")];\n"
           "    node.setAttribute(\"state\", \"open\");\n"
           "    row.style.display = \"\";\n"
           "  }\n"
           "}\n"
           "\n"
           "// A click on a node's name: the node's own expander, in the first cell of\n"
           "// the row that holds the name, opens or closes it; a node without\n"
           "// children has none.\n"
           "function clickTreeName(name) {\n"
           "  for (var e = name.parentNode; e; e = e.parentNode) {\n"
           "    if (e.tagName != \"TR\" || e.cells.length != 2) continue;\n"
           "    var expander = e.cells[0].firstElementChild;\n"
           "    if (expander && expander.hasAttribute(\"state\") && e.cells[1].contains(name)) {\n"
           "      clickTreeNode(expander);\n"
           "      return;\n"
           "    }\n"
           "  }\n"
           "}\n"
           "//--></SCRIPT>";
}

namespace {
// An image setting inside a double-quoted script string.
std::string quoted(const std::string &html) {
    // Backslash-escapes only double quotes and backslashes, which keeps an image tag intact inside
    // a double-quoted script string; every other byte passes through.
    std::string out;
    for (char c : html) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

// Declares six variables named tree name + OpenHTML_ or ClosedHTML_ + letter; with tree1 and
// letter t this gives tree1OpenHTML_t, the very name clickTreeNode builds from a span.
std::string Ttesmon_webstandard_tree::data(const TreeRec &s) {
    const char *eol = "\n\r";
    std::string out = "<SCRIPT LANGUAGE=\"JavaScript\"><!--";
    out += eol;
    const std::pair<const char *, const std::string *> vars[] = {
        {"OpenHTML_t", &s.open_image_inner}, {"ClosedHTML_t", &s.closed_image_inner},
        {"OpenHTML_l", &s.open_image_last},  {"ClosedHTML_l", &s.closed_image_last},
        {"OpenHTML_b", &s.open_image_base},  {"ClosedHTML_b", &s.closed_image_base},
    };
    for (const auto &[name, image] : vars) {
        out += "var " + s.tree_name + name + " = \"" + quoted(*image) + "\";" + eol;
    }
    out += "//--></SCRIPT>";
    out += eol;
    return out;
}

} // namespace vv::online
