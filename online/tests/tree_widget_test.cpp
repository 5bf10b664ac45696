// The tree widget's exact HTML, script and data blocks.
#include <gtest/gtest.h>

#include "online/tesmon_webstandard_tree.h"

namespace vv::online {
namespace {

// Short marker settings keep the expected HTML readable.
TreeRec markers() {
    // Each setting is a distinct bracketed token, so the expected HTML shows which of the six
    // pictures and which of the two wrapper pairs the renderer picked.
    TreeRec s;
    s.open_image_inner = "[ot]";
    s.closed_image_inner = "[ct]";
    s.open_image_last = "[ol]";
    s.closed_image_last = "[cl]";
    s.open_image_base = "[ob]";
    s.closed_image_base = "[cb]";
    s.children_start_continued = "{C";
    s.children_end_continued = "C}";
    s.children_start_last = "{L";
    s.children_end_last = "L}";
    s.tree_name = "tree1";
    return s;
}

// One branch as the renderer is expected to emit it: a clickable span carrying state, tree name
// "tree1" and letter around the picture, the caption cell, then a second row whose style hides or
// shows the children cell.
std::string branch(const std::string &state, const std::string &letter, const std::string &image,
                   const std::string &caption, const std::string &display, const std::string &children) {
    return "<table border=0 cellspacing=0 cellpadding=0><tr><td width=10><span "
           "onclick=\"javascript:clickTreeNode(this);\" state=\"" +
           state + "\" name=\"tree1\" letter=\"" + letter + "\" style=\"cursor:pointer\">" + image +
           "</span></td><td width=\"100%\">" + caption + "</td></tr><tr style=\"" + display +
           "\"><td colspan=2>" + children + "</td></tr></table>";
}

// Renders with the marker settings unless a test passes its own.
std::string render(std::vector<HtmlTreeNode> nodes, const TreeRec &s = markers()) {
    return Ttesmon_webstandard_tree(std::move(nodes), s).render();
}

TEST(TreeWidget, LoneNodeIsItsCaption) {
    // A node with no children is emitted as its bare caption, with no table; no nodes give an
    // empty string.
    EXPECT_EQ(render({{0, "<b>only</b>"}}), "<b>only</b>");
    EXPECT_EQ(render({}), "");
}

TEST(TreeWidget, FirstNodeOpensDeeperBranchesStartClosed) {
    //  R
    //    A      (branch, has a following sibling: dotted wrapper, letter t)
    //      a1
    //    B      (branch, last child: plain wrapper, letter l)
    //      b1
    //        x  (leaf)
    const std::string none = "display:none;";
    // Trace: R is the first node, so it starts open with letter b, picture [cb] and an empty
    // display. A has a later sibling B, so it gets letter t and [ot], and its children use the
    // continued wrapper {C..C}. B, b1 and R are last at their level, so they get the last wrapper
    // {L..L}. Leaves a1 and x take the wrapper of their parent.
    const std::string expected =
        branch("open", "b", "[cb]", "R", "",
               "{L" + branch("closed", "t", "[ot]", "A", none, "{Ca1C}") +
                   branch("closed", "l", "[ol]", "B", none,
                          "{L" + branch("closed", "l", "[ol]", "b1", none, "{LxL}") + "L}") +
                   "L}");
    // Nodes are (depth, caption) in document order; a node is the child of the nearest earlier
    // node one level up.
    EXPECT_EQ(render({{0, "R"}, {1, "A"}, {2, "a1"}, {1, "B"}, {2, "b1"}, {3, "x"}}), expected);
}

TEST(TreeWidget, FlagsChangeTheFirstNodeAndTheWrappers) {
    TreeRec s = markers();
    s.first_node_open = false;
    s.last_branch_plain_start = false;
    const std::string none = "display:none;";
    EXPECT_EQ(render({{0, "R"}, {1, "B"}, {2, "b1"}}, s),
              branch("closed", "b", "[ob]", "R", none,
                     "{C" + branch("closed", "l", "[ol]", "B", none, "{Cb1C}") + "C}"));
}

TEST(TreeWidget, LaterTopLevelNodesAreDrawnAsSiblings) {
    const std::string none = "display:none;";
    // Only R starts open. S is followed by T at depth 0, so it gets letter t, and T, with no
    // children, stays a bare caption.
    EXPECT_EQ(render({{0, "R"}, {1, "r1"}, {0, "S"}, {1, "s1"}, {0, "T"}}),
              branch("open", "b", "[cb]", "R", "", "{Cr1C}") +
                  branch("closed", "t", "[ot]", "S", none, "{Cs1C}") + "T");
}

TEST(TreeWidget, ScriptBlockTogglesByStateNameAndLetter) {
    const std::string s = Ttesmon_webstandard_tree::scripts();
    // rfind from position 0 can only match at index 0, so this is a starts-with test.
    EXPECT_EQ(s.rfind("<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\nfunction clickTreeNode(", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 16), "}\n//--></SCRIPT>");
    // The script reaches the children row by a fixed climb of parents from the clicked span, which
    // ties it to the table layout branch() builds.
    EXPECT_NE(s.find("parentNode.parentNode.parentNode.childNodes[1]"), std::string::npos);
    EXPECT_NE(s.find("\"OpenHTML_\""), std::string::npos);
    EXPECT_NE(s.find("\"ClosedHTML_\""), std::string::npos);
}

TEST(TreeWidget, DataBlockDeclaresTheSixPicturesForScriptStrings) {
    TreeRec s = markers();
    s.open_image_inner = "<img src=\"t.gif\">";
    s.closed_image_base = "a\\b";
    // Variable names are tree name, OpenHTML_ or ClosedHTML_, then the letter. Quotes and
    // backslashes are backslash-escaped, so a\b becomes "a\\b". Every line ends "\n\r".
    EXPECT_EQ(Ttesmon_webstandard_tree::data(s), "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\r"
                                                 "var tree1OpenHTML_t = \"<img src=\\\"t.gif\\\">\";\n\r"
                                                 "var tree1ClosedHTML_t = \"[ct]\";\n\r"
                                                 "var tree1OpenHTML_l = \"[ol]\";\n\r"
                                                 "var tree1ClosedHTML_l = \"[cl]\";\n\r"
                                                 "var tree1OpenHTML_b = \"[ob]\";\n\r"
                                                 "var tree1ClosedHTML_b = \"a\\\\b\";\n\r"
                                                 "//--></SCRIPT>\n\r");
}

TEST(TreeWidget, DeepChainRendersWithoutRecursion) {
    const int depth = 50000;
    std::vector<HtmlTreeNode> chain;
    for (int i = 0; i < depth; ++i)
        chain.push_back({i, "n"});
    const std::string html = render(std::move(chain));
    const std::string closer = "L}</td></tr></table>";
    std::size_t closers = 0;
    for (std::size_t at = html.find(closer); at != std::string::npos; at = html.find(closer, at + 1))
        ++closers;
    // Every branch here is a last child and ends its children cell with the last wrapper, so 50000
    // nodes give 49999 closers.
    EXPECT_EQ(closers, static_cast<std::size_t>(depth - 1));
    // The byte just before the run of closers is the caption of the innermost leaf.
    EXPECT_EQ(html.substr(html.size() - 1 - closers * closer.size(), 1), "n");
}

} // namespace
} // namespace vv::online
