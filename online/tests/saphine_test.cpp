// saphine run as a process in a temporary install root, against tree files
// and stored copies the tests build.
#include <gtest/gtest.h>

#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "online/online_tree.h"
#include "online/saphine_pages.h"
#include "testsupport/testsupport.h"

#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace vv::online {
namespace {

// Every HTML response, including the page a refused download gives, must start with this header;
// the tests check it with rfind(kHeader, 0) == 0, which matches only at the start.
const std::string kHeader = "Content-Type: text/html\r\n\r\n";
// Path prefix shared by the folder icon, connector pictures and expander pictures in the expected
// markup.
const std::string kTreeSrc = "../Images/System/System_online_tree_";

// Expected caption pieces, spelled out.
std::string folder_cell() {
    // Icon cell placed before a folder's name.
    return "<td width=\"19\"><img border=0 width=\"17\" height=\"15\" src=\"" + kTreeSrc +
           "directory.gif\"></td>";
}
// Connector cell before a leaf; the tests use 't' for a child that has a later sibling in the file
// and 'l' for the last child.
std::string dotted(char letter) {
    return std::string("<td><img border=0 width=\"18\" height=\"20\" src=\"") + kTreeSrc + "dotted_" +
           letter + ".gif\"></td>";
}
// Icon cell for a file or link; gif is concatenated raw, so callers pass it already escaped the
// way the page is expected to escape it.
std::string icon_cell(const std::string &gif) {
    return "<td width=\"19\"><img border=0 width=\"16\" height=\"16\" src=\"../Images/Online/icon_" + gif +
           "\"></td>";
}
// Wraps the icon cells and the already built name markup in the one-row table every caption uses.
std::string caption(const std::string &cells, const std::string &name) {
    return "<table cellpadding=0 cellspacing=0 border=0><tr>" + cells + "<td class=\"normal\"><nobr>" + name +
           "</nobr></td></tr></table>";
}
// A folder's caption: its name opens and closes it.
std::string folder_caption(const std::string &name) {
    // A folder name goes in a clickable span, while leaves get an anchor from anchor().
    return caption(folder_cell(), "<span class=\"tlnk\" style=\"cursor:pointer\" "
                                  "onclick=\"javascript:clickTreeName(this);\">" +
                                      name + "</span>");
}
// Leaf link whose index is the node's position in file order with the root at 0; in documents_tree
// the file is 2 and the Search link 3.
std::string anchor(int index, const std::string &name) {
    return "<a href=\"javascript:showNode(" + std::to_string(index) + ");\" class=\"tlnk\">" + name + "</a>";
}
std::string expander(const std::string &picture) {
    return "<img border=0 width=\"18\" height=\"20\" src=\"" + kTreeSrc + picture + ".gif\">";
}
std::string branch(bool open, char letter, const std::string &image, const std::string &cap,
                   const std::string &children) {
    // A folder row: the expander span records open or closed and the connector letter, and the
    // children row gets display:none when closed.
    return std::string("<table border=0 cellspacing=0 cellpadding=0><tr><td width=10><span "
                       "onclick=\"javascript:clickTreeNode(this);\" state=\"") +
           (open ? "open" : "closed") + "\" name=\"tree1\" letter=\"" + letter +
           "\" style=\"cursor:pointer\">" + image + "</span></td><td width=\"100%\">" + cap +
           "</td></tr><tr style=\"" + (open ? "" : "display:none;") + "\"><td colspan=2>" + children +
           "</td></tr></table>";
}
// Child list wrapper with the dotted vertical line, used under a folder that has a later sibling,
// as Documents has; kPlainStart is the same wrapper without the line and is used under the root.
const std::string kDottedStart =
    "<table cellspacing=\"0\" cellpadding=\"0\" border=0><tr><td width=\"18\" background=\"" + kTreeSrc +
    "dotted_line1.gif\"></td><td>";
const std::string kPlainStart =
    "<table cellspacing=\"0\" cellpadding=\"0\" border=0><tr><td width=\"18\"></td><td>";
// Closes either wrapper.
const std::string kEnd = "</td></tr></table>";

// Fixture: the helpers write the tree file, template and stored files into the install root, then
// run saphine.exe as a CGI process and return its output.
class Saphine : public ::testing::Test {
  protected:
    // Each test gets its own install root with saphine installed, so files written by one test
    // never reach another.
    test::InstallRoot root{{VV_PROGRAM_SAPHINE}};

    void write_tree(const OnlineTree &tree) { write_tree_bytes(tree.serialize()); }
    // Takes raw bytes so hostile-file tests can write content that OnlineTree would never
    // serialize.
    void write_tree_bytes(const std::string &bytes) {
        test::write_file(root / "Data/Online/StructureData/tv2.dat", bytes);
    }
    // A template of the program's own tags only, so the exact output shows.
    void use_template(const std::string &text) {
        // Replaces the installed template; tests that skip this see the full installed page.
        test::write_file(root.cgi_bin() + "/style1_saphine_home.inc", text);
    }
    void store(const std::string &name, const std::string &bytes) {
        // The stored-files directory is created before writing, and mkdir -p lets store be called
        // more than once in a test.
        ASSERT_EQ(system(("mkdir -p '" + root.path() + "/Data/Online/OnlineFiles'").c_str()), 0);
        test::write_file(root / ("Data/Online/OnlineFiles/" + name), bytes);
    }
    test::ProcessResult page(const std::string &query = "") {
        // A nonzero exit is reported with the captured stderr, but the result is still returned so
        // its output can be checked too.
        test::ProcessResult r = test::run_cgi(root, "saphine.exe", query);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r;
    }
    test::ProcessResult download(const std::string &body) {
        // page=getfile goes in the query and the node number in the posted body; a HostileRequests
        // case shows a node given only in the query does not download.
        test::ProcessResult r = test::run_cgi(root, "saphine.exe", "page=getfile", body);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r;
    }
};

// root, Documents (folder) holding a file, then a link.
OnlineTree documents_tree() {
    OnlineTree t;
    // Node 0 is the root and children get indexes in the order they are added: Documents 1, its
    // file 2, the link 3.
    t.add_top_level(root_text());
    std::size_t docs = t.add_child(0, folder_text("Documents", false));
    // The display name holds an ampersand and the notes angle brackets, so each output context's
    // escaping shows in the expected strings.
    t.add_child(docs, file_text("Plan & Budget", "Data\\Online\\OnlineFiles\\File0.xls", "online0.GIF",
                                "Budget 2002.xls", "online0.BMP", "4.9 k", "Q1 <draft>"));
    t.add_child(0,
                link_text("Search", "www.example.com/?q=a&b", "Defaultlink.bmp", "Defaultlink.gif", "fast"));
    return t;
}

TEST_F(Saphine, TreeHtmlAndCaptions) {
    write_tree(documents_tree());
    use_template("[<SERVERVALUE@RESOURCETREE>]");
    // Documents is drawn closed with connector 't' because the Search link follows it, and the
    // file and the link each get 'l' as the last child of their parent.
    const std::string expected =
        kHeader + "[" +
        branch(
            true, 'b', expander("closed_b"), folder_caption("Online Resources"),
            kPlainStart +
                branch(false, 't', expander("open_t"), folder_caption("Documents"),
                       kDottedStart +
                           caption(dotted('l') + icon_cell("online0.GIF"), anchor(2, "Plan &amp; Budget")) +
                           kEnd) +
                caption(dotted('l') + icon_cell("Defaultlink.gif"), anchor(3, "Search")) + kEnd) +
        "]\r\n";
    // The template's brackets and the trailing CRLF frame the tree exactly, so one extra or
    // missing byte fails.
    EXPECT_EQ(page().out, expected);
}

TEST_F(Saphine, DetailsPageIsTheSamePage) {
    write_tree(documents_tree());
    // The default page is the reference; page=details and an unknown page value must give
    // byte-identical output.
    const std::string plain = page().out;
    EXPECT_EQ(page("page=details").out, plain);
    EXPECT_EQ(page("page=whatever").out, plain);
}

TEST_F(Saphine, HiddenFoldersLeaveTheTreeButKeepIndexes) {
    // 0 root, 1 link A, 2 hidden folder (3 file inside, 4 folder inside), 5 link B,
    // 6 hidden folder written "true" as the last child.
    OnlineTree t;
    t.add_top_level(root_text());
    t.add_child(0, link_text("A", "a.com", "", "", ""));
    std::size_t hidden = t.add_child(0, folder_text("Secret", true));
    t.add_child(hidden,
                file_text("inside", "Data\\Online\\OnlineFiles\\File0.txt", "", "i.txt", "", "1 bytes", ""));
    t.add_child(hidden, folder_text("deeper", false));
    t.add_child(0, link_text("B", "b.com", "", "", ""));
    std::size_t last = t.add_child(0, folder_text("Also", false));
    // Drops the last five characters of the last folder's text and appends "true", so this hidden
    // flag is written differently from the one folder_text(..., true) gives.
    t.set_text(last, t.node_at(last).text.substr(0, t.node_at(last).text.size() - 5) + "true");
    write_tree(t);
    use_template("<SERVERVALUE@RESOURCETREE>|<SERVERVALUE@RESOURCETREENODEDATA>");

    // The tree part is everything between the header and the first '|' of the template.
    const std::string out = page().out;
    const std::string tree = out.substr(kHeader.size(), out.find('|') - kHeader.size());
    // B is not the last child in the file (a hidden folder follows), so its
    // connector stays the "t" one.
    EXPECT_EQ(tree, branch(true, 'b', expander("closed_b"), folder_caption("Online Resources"),
                           kPlainStart + caption(dotted('t'), anchor(1, "A")) +
                               caption(dotted('t'), anchor(5, "B")) + kEnd));
    // The node data keeps hidden nodes under their own indexes, so the file inside the hidden
    // folder stays n3 and link B stays n5.
    const std::string data = out.substr(out.find('|') + 1);
    for (const char *line :
         {"var n2Type = \"directory\";\n", "var n3Type = \"file\";\n", "var n3DisplayName = \"inside\";\n",
          "var n4Type = \"directory\";\n", "var n5LinkName = \"b.com\";\n", "var n6Type = \"directory\";\n"})
        EXPECT_NE(data.find(line), std::string::npos) << line;
}

TEST_F(Saphine, NodeDataBlock) {
    write_tree(documents_tree());
    use_template("<SERVERVALUE@RESOURCETREENODEDATA>");
    // Folders give only a Type line; file and link values are JavaScript-escaped, so & becomes
    // \x26, while notes are form-encoded, a space as + and angle brackets as %3c and %3e.
    EXPECT_EQ(page().out, kHeader + "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\n"
                                    "var n0Type = \"directory\";\n"
                                    "var n1Type = \"directory\";\n"
                                    "var n2Type = \"file\";\n"
                                    "var n2DisplayName = \"Plan \\x26 Budget\";\n"
                                    "var n2OrigFileName = \"Budget 2002.xls\";\n"
                                    "var n2FileSize = \"4.9 k\";\n"
                                    "var n2IconName = \"online0.GIF\";\n"
                                    "var n2Notes = \"Q1+%3cdraft%3e\";\n"
                                    "var n3Type = \"link\";\n"
                                    "var n3DisplayName = \"Search\";\n"
                                    "var n3LinkName = \"www.example.com/?q=a\\x26b\";\n"
                                    "var n3IconName = \"Defaultlink.gif\";\n"
                                    "var n3Notes = \"fast\";\n"
                                    "//--></SCRIPT>\r\n");
}

TEST_F(Saphine, NamesAreEscapedWhereTheyLand) {
    // The name tries to close the script, open a tag, break out of quotes with a backslash and
    // quote, and inject a server tag.
    const std::string name = "x\"</SCRIPT><b>'\\ <SERVERVALUE@DOLOAD>";
    OnlineTree t;
    t.add_top_level(root_text());
    t.add_child(0, link_text(name, "javascript:\"+alert(1)+\"", "", "a\"b.gif", ""));
    write_tree(t);
    use_template("<SERVERVALUE@RESOURCETREE>|<SERVERVALUE@RESOURCETREENODEDATA>");
    const std::string out = page().out;
    // Expected values come from the escape helpers themselves: html_escape for the anchor and
    // icon, js_string_escape for the data variables.
    EXPECT_NE(out.find(anchor(1, cgi::html_escape(name))), std::string::npos);
    EXPECT_NE(out.find("icon_" + cgi::html_escape("a\"b.gif") + "\""), std::string::npos);
    EXPECT_NE(out.find("var n1DisplayName = \"" + cgi::js_string_escape(name) + "\";\n"), std::string::npos);
    EXPECT_NE(out.find("var n1LinkName = \"" + cgi::js_string_escape("javascript:\"+alert(1)+\"") + "\";\n"),
              std::string::npos);
    // Nothing of the data can close the script or start a tag.
    const std::string data = out.substr(out.find('|'));
    // The data part starting at the first '|' must not hold the closing script tag followed by the
    // bold tag.
    EXPECT_EQ(data.find("</SCRIPT><b>"), std::string::npos);
    // Counts each quote placed before +alert and requires a backslash before each one, so no quote
    // in the link value ends the JavaScript string.
    std::size_t quotes = 0, escaped = 0;
    for (std::size_t at = data.find("\"+alert"); at != std::string::npos;
         at = data.find("\"+alert", at + 1)) {
        ++quotes;
        if (data[at - 1] == '\\')
            ++escaped;
    }
    EXPECT_EQ(escaped, quotes);
}

TEST_F(Saphine, ScriptsDataAndOtherTags) {
    write_tree(documents_tree());
    use_template(
        "<SERVERTAG@CONTENTS>c<SERVERVALUE@DOLOAD>d</SERVERTAG@CONTENTS>|<SERVERVALUE@RESOURCETREEDATA>|"
        "<SERVERVALUE@RESOURCETREESCRIPTS>|<SERVERVALUE@QUERY>");
    const std::string out = page().out;
    // The CONTENTS block gives its inner text and DOLOAD expands to nothing here, so the output
    // starts with "cd" and the template's first '|'.
    EXPECT_EQ(out.substr(0, kHeader.size() + 3), kHeader + "cd|");
    // Tree data and scripts must equal the shared tree library's output for saphine's settings,
    // and the unrecognised QUERY tag becomes a fixed marker.
    EXPECT_NE(out.find("|" + Ttesmon_webstandard_tree::data(saphine_tree_settings()) + "|" +
                       Ttesmon_webstandard_tree::scripts() + "|UNKNOWN TAG FOUND!!!\r\n"),
              std::string::npos);
    // Inside the open picture variable the quotes are backslash-escaped, and the line is expected
    // to end in \n\r, not \r\n.
    EXPECT_NE(out.find("var tree1OpenHTML_t = \"<img border=0 width=\\\"18\\\" height=\\\"20\\\" "
                       "src=\\\"../Images/System/System_online_tree_open_t.gif\\\">\";\n\r"),
              std::string::npos);
}

TEST_F(Saphine, InstalledPageHoldsFrameTreeAndForm) {
    write_tree(documents_tree());
    const std::string out = page().out;
    EXPECT_EQ(out.rfind(kHeader, 0), 0u);
    // With the installed template, every tag must be recognised and replaced.
    EXPECT_EQ(out.find("UNKNOWN TAG"), std::string::npos);
    EXPECT_EQ(out.find("SERVERVALUE@"), std::string::npos);
    EXPECT_NE(out.find("System_tab_saphine_on.gif"), std::string::npos);
    EXPECT_NE(out.find("function clickTreeNode("), std::string::npos);
    EXPECT_NE(out.find("function showNode("), std::string::npos);
    EXPECT_NE(out.find("name=\"frm_node\""), std::string::npos);
    EXPECT_NE(out.find(anchor(2, "Plan &amp; Budget")), std::string::npos);
    EXPECT_NE(out.find("</html>"), std::string::npos);
}

TEST_F(Saphine, InstalledTreeHoldsTheRootAndTheTabIsShown) {
    // A fresh install holds a tree file with only the root line and CRLF; the page from it still
    // shows the root caption and a node block with just n0.
    EXPECT_EQ(test::read_file(root / "Data/Online/StructureData/tv2.dat"), root_text() + "\r\n");
    const std::string out = page().out;
    EXPECT_NE(out.find(folder_caption("Online Resources")), std::string::npos);
    EXPECT_NE(out.find("System_tab_saphine_on.gif"), std::string::npos);
    EXPECT_NE(out.find("var n0Type = \"directory\";\n//--></SCRIPT>"), std::string::npos);
}

TEST_F(Saphine, DownloadSendsHeadersAndTheStoredBytes) {
    write_tree(documents_tree());
    // 5000 bytes of i*7 mod 256 cover every byte value, zero included, and need three 2048-byte
    // blocks: 2048, 2048, 904.
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    store("File0.xls", bytes);
    // The response is the two headers, a blank line and the stored bytes, nothing more; the
    // filename comes from the node's original name, not the stored File0.xls.
    EXPECT_EQ(download("frm_node=2").out, "Content-Type: application/x-msdownload; \r\n"
                                          "Content-Disposition: attachment;filename=Budget 2002.xls\r\n\r\n" +
                                              bytes);
    // An empty stored file still downloads, as headers with no body.
    store("File0.xls", "");
    EXPECT_EQ(download("frm_node=2").out, "Content-Type: application/x-msdownload; \r\n"
                                          "Content-Disposition: attachment;filename=Budget 2002.xls\r\n\r\n");
}

TEST_F(Saphine, DownloadNameCannotBreakTheHeader) {
    OnlineTree t;
    t.add_top_level(root_text());
    // Bytes the console never writes, as a hand-edited tree file may hold them.
    std::string text = file_text("f", "Data\\Online\\OnlineFiles\\File0.txt", "", "@", "", "2 bytes", "");
    // Replaces the placeholder original name with one that holds CR, a control byte, DEL and a tab
    // around a header-like text.
    text.replace(text.find("@"), 1, "a\rb\x01Set-Cookie: c=1\x7f\t.txt");
    t.add_child(0, text);
    write_tree(t);
    store("File0.txt", "ok");
    // Those bytes are dropped and the printable ones kept, so the name stays on one header line:
    // "a\rb\x01Set-Cookie: c=1\x7f\t.txt" becomes "abSet-Cookie: c=1.txt".
    EXPECT_EQ(download("frm_node=1").out,
              "Content-Type: application/x-msdownload; \r\n"
              "Content-Disposition: attachment;filename=abSet-Cookie: c=1.txt\r\n\r\nok");
}

TEST_F(Saphine, DownloadOfNoStoredFileIsAShortPage) {
    OnlineTree t = documents_tree();
    // Appends a file node under the root with the given stored path; its index follows
    // documents_tree's nodes 0 to 3.
    auto add_file = [&](const std::string &filename) {
        return t.add_child(0, file_text("x", filename, "", "x.txt", "", "1 bytes", ""));
    };
    std::size_t missing = add_file("Data\\Online\\OnlineFiles\\File9.txt");
    // These paths climb out of OnlineFiles, stop at its parent, lie elsewhere in Data, reach a
    // subfolder, or name only the folder.
    std::size_t climbing = add_file("Data\\Online\\OnlineFiles\\..\\..\\ProgData\\secret.txt");
    std::size_t climbing2 = add_file("Data\\Online\\OnlineFiles\\..");
    std::size_t outside = add_file("Data\\ProgData\\secret.txt");
    std::size_t nested = add_file("Data\\Online\\OnlineFiles\\sub/secret.txt");
    std::size_t folder_only = add_file("Data\\Online\\OnlineFiles\\");
    write_tree(t);
    store("File0.xls", "data");
    // Real files sit where the crafted paths lead, so a download that followed a path would put
    // SECRET in the output.
    test::write_file(root / "Data/ProgData/secret.txt", "SECRET");
    ASSERT_EQ(system(("mkdir -p '" + root.path() + "/Data/Online/OnlineFiles/sub'").c_str()), 0);
    test::write_file(root / "Data/Online/OnlineFiles/sub/secret.txt", "SECRET");

    // Bad numbers, a missing body, the root and Documents folders (0 and 1), the link (3), an
    // out-of-range index, and each crafted file node.
    const std::string bodies[] = {"frm_node=-1",
                                  "frm_node=1000000000000",
                                  "frm_node=abc",
                                  "",
                                  "frm_node=0",
                                  "frm_node=1",
                                  "frm_node=3",
                                  "frm_node=99",
                                  "frm_node=" + std::to_string(missing),
                                  "frm_node=" + std::to_string(climbing),
                                  "frm_node=" + std::to_string(climbing2),
                                  "frm_node=" + std::to_string(outside),
                                  "frm_node=" + std::to_string(nested),
                                  "frm_node=" + std::to_string(folder_only)};
    for (const std::string &body : bodies) {
        const std::string out = download(body).out;
        // Each refused request gives the HTML page with a "not available" message and never the
        // download header.
        EXPECT_EQ(out.rfind(kHeader, 0), 0u) << body;
        EXPECT_NE(out.find("not available"), std::string::npos) << body;
        EXPECT_EQ(out.find("x-msdownload"), std::string::npos) << body;
        EXPECT_EQ(out.find("SECRET"), std::string::npos) << body;
    }
    // The well-formed request next to them does download.
    EXPECT_EQ(download("frm_node=2").out.substr(0, 40), "Content-Type: application/x-msdownload; ");
}

TEST_F(Saphine, HostileTreeFilesStillGiveACompletePage) {
    std::string garbage;
    // A fixed-seed linear congruential generator makes the garbage the same on every run; each
    // byte is the state shifted right by 16, truncated to a char.
    unsigned seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(seed >> 16);
    }
    // The root followed by one child line of 2^20 x characters.
    const std::string big_line = root_text() + "\r\n\t" + std::string(1 << 20, 'x') + "\r\n";
    // A first line that is a folder instead of the root.
    const std::string no_root = folder_text("a", false) + "\r\n" + link_text("b", "b", "", "", "") +
                                "\r\n\t" + link_text("c", "c", "", "", "") + "\r\n";
    const struct Case {
        const char *what;
        std::string bytes;
        bool missing;
    } cases[] = {
        {"invalid level", root_text() + "\r\n\t\t\t" + folder_text("deep", false) + "\r\n", false},
        {"1 MB line", big_line, false},
        {"no root", no_root, false},
        {"binary garbage", garbage, false},
        {"empty file", "", false},
        {"only blank lines", "\r\n\t\r\n   \n", false},
        {"missing file", "", true},
    };
    // For each case the page must come out whole: no signal, the header first and a closing html
    // tag.
    for (const Case &c : cases) {
        if (c.missing)
            ASSERT_EQ(unlink((root.path() + "/Data/Online/StructureData/tv2.dat").c_str()), 0);
        else
            write_tree_bytes(c.bytes);
        for (const char *query : {"", "page=details"}) {
            test::ProcessResult r = page(query);
            EXPECT_EQ(r.signal, 0) << c.what;
            EXPECT_EQ(r.out.rfind(kHeader, 0), 0u) << c.what;
            EXPECT_NE(r.out.find("</html>"), std::string::npos) << c.what;
        }
        // Downloads against a broken tree give an HTML page, so only the header is checked.
        for (const char *body : {"frm_node=0", "frm_node=1", "frm_node=2"}) {
            test::ProcessResult r = download(body);
            EXPECT_EQ(r.out.rfind(kHeader, 0), 0u) << c.what << " " << body;
        }
    }
}

TEST_F(Saphine, HostileRequests) {
    write_tree(documents_tree());
    store("File0.xls", "data");
    // 5000-character query, used once after page=getfile and once with a bare % at its end.
    const std::string long_query(5000, 'a');
    const struct Case {
        std::string query, content_length, body;
        bool downloads;
    } cases[] = {
        {"", "", "", false},
        {"page=getfile", "-5", "frm_node=2", false},
        {"page=getfile", "abc", "frm_node=2", false},
        {"page=getfile", "999999", "frm_node=2", true}, // a body shorter than announced
        {"page=getfile", "1,0", "frm_node=2", true},
        {"page=%67etfile", "10", "frm_node=2", true},
        {"page=getfile&frm_node=2", "", "", false}, // the node comes from the form only
        {"page=getfile", "11", "frm_node=2\x01", false},
        {"page=getfile", "12", "frm_node=%%2", false},
        {"page=getfile", "17", "frm_node=2&frm_node=3", true},
        {"page=getfile&" + long_query, "10", "frm_node=2", true},
        {long_query + "%", "", "", false},
        {"page=details%", "", "", false},
    };
    // A negative or non-numeric length refuses the download. A length past the body, the length
    // "1,0", a percent-escaped page name, or length 17, which covers only "frm_node=2&frm_no",
    // still fetch node 2. A control byte or "%%" in the body refuses it.
    for (const Case &c : cases) {
        // Builds the CGI environment by hand, so a case can leave CONTENT_LENGTH unset instead of
        // empty.
        std::map<std::string, std::string> env{{"QUERY_STRING", c.query}, {"REQUEST_METHOD", "POST"}};
        if (!c.content_length.empty())
            env["CONTENT_LENGTH"] = c.content_length;
        test::ProcessResult r =
            test::run_process(root.cgi_bin() + "/saphine.exe", {}, root.cgi_bin(), env, c.body);
        SCOPED_TRACE(c.query.substr(0, 40) + " / " + c.content_length + " / " + c.body);
        // Every case exits with status 0, whether or not it downloads.
        EXPECT_EQ(r.exit_code, 0);
        if (c.downloads) {
            EXPECT_EQ(r.out, "Content-Type: application/x-msdownload; \r\n"
                             "Content-Disposition: attachment;filename=Budget 2002.xls\r\n\r\ndata");
        } else {
            EXPECT_EQ(r.out.rfind(kHeader, 0), 0u);
            EXPECT_NE(r.out.find("</html>"), std::string::npos);
        }
    }
}

TEST_F(Saphine, InvalidLevelIsReportedInThePage) {
    // Two tabs put the child at level 2 directly under the level 0 root; the page reports this
    // with the item text HTML-escaped and gives an empty node block.
    write_tree_bytes(root_text() + "\r\n\t\t<b>deep</b>\r\n");
    use_template("<SERVERVALUE@RESOURCETREE>|<SERVERVALUE@RESOURCETREENODEDATA>");
    EXPECT_EQ(page().out, kHeader + "<p class=\"normal\">" +
                              cgi::html_escape("Invalid level (2) for item \"<b>deep</b>\"") +
                              "</p>|<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\n//--></SCRIPT>\r\n");
}

// The page reads fields without copying them; it must find exactly what
// tagged_value finds, also in texts whose values look like keys.
TEST(NodeData, FieldsAreReadAsTaggedValuesAre) {
    // One separator byte, used to build texts where keys and values sit side by side or repeat.
    const std::string A = "\xA1";
    // Texts with or without a leading separator, empty values, keys used as values, repeated keys,
    // and keys that begin other keys, such as filename and filenamegif.
    const std::string texts[] = {
        A + "sort" + A + "type!" + A + "name" + A + "type" + A + "type" + A + "link" + A + "url" + A + "u",
        A + "type" + A + "file" + A + "name" + A + A + "fsize" + A + "3 bytes" + A + "ofilename",
        "type" + A + "file" + A + "type" + A + "link" + A + "notes" + A + "n" + A + "notes" + A + "m",
        A + "name" + A + "x" + A + "filename" + A + "f" + A + "type" + A + "file" + A + "filenamegif" + A +
            "g",
    };
    for (const std::string &text : texts) {
        OnlineTree tree = OnlineTree::parse(text);
        ASSERT_EQ(tree.size(), 1u);
        // The expected block is built from tagged_value for each key, so node_data_block must
        // return whatever tagged_value finds in these ambiguous texts.
        const std::string type = tagged_value("type", text);
        std::string expected = "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n\nvar n0Type = \"" + type + "\";\n";
        auto line = [&](const char *var, const char *key) {
            expected += std::string("var n0") + var + " = \"" +
                        cgi::js_string_escape(tagged_value(key, text)) + "\";\n";
        };
        // File and link nodes list their fields in this order; other types give only the Type
        // line.
        if (type == "file") {
            for (auto [var, key] : {std::pair{"DisplayName", "name"},
                                    {"OrigFileName", "ofilename"},
                                    {"FileSize", "fsize"},
                                    {"IconName", "filenamegif"},
                                    {"Notes", "notes"}})
                line(var, key);
        } else if (type == "link") {
            for (auto [var, key] : {std::pair{"DisplayName", "name"},
                                    {"LinkName", "url"},
                                    {"IconName", "filenamegif"},
                                    {"Notes", "notes"}})
                line(var, key);
        }
        EXPECT_EQ(node_data_block(tree), expected + "//--></SCRIPT>");
    }
}

TEST(SendInBlocks, CopiesIn2048ByteBlocksAndStopsOnAShortWrite) {
    test::TempDir dir;
    test::write_file(dir / "f", std::string(5000, 'a'));
    // Reads the 5000-byte file through send_in_blocks, records each block size, then appends 1 or
    // 0 for its result; short_at picks the call that writes one byte less.
    auto sizes_for = [&](std::size_t short_at) {
        std::vector<std::size_t> sizes;
        int fd = open((dir / "f").c_str(), O_RDONLY);
        bool done = send_in_blocks(fd, [&](const char *, std::size_t n) {
            sizes.push_back(n);
            // Returning n-1 acts as a short write.
            return sizes.size() == short_at ? n - 1 : n;
        });
        close(fd);
        sizes.push_back(done ? 1 : 0);
        return sizes;
    };
    // With no short write, 5000 = 2048 + 2048 + 904, and the copy reports success.
    EXPECT_EQ(sizes_for(0), (std::vector<std::size_t>{2048, 2048, 904, 1}));
    // A short first write stops the copy after that block with no further reads and reports
    // failure.
    EXPECT_EQ(sizes_for(1), (std::vector<std::size_t>{2048, 0}));
}

} // namespace
} // namespace vv::online
