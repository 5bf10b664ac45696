// The tree store: file format, levels, structure, editing, node texts and the
// small naming and text rules around stored files.
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/tesmon_standard_functions.h"
#include "online/online_tree.h"
#include "platform/io_error.h"
#include "testsupport/testsupport.h"

namespace vv::online {
namespace {

// The one-byte mark the expected node texts put around every key and value.
const std::string A = "\xA1";

// Runs a test body with a temporary install root as the current folder, so
// the store's console paths land in it.
class InRoot : public ::testing::Test {
  protected:
    // Makes the three data folders under a temporary root and makes that root the current folder;
    // TearDown restores the earlier folder so later tests start where they expect.
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        old_ = buf;
        for (const char *d :
             {"/Data/Online/StructureData", "/Data/Online/OnlineFiles", "/Data/Online/Images"})
            ASSERT_EQ(system(("mkdir -p '" + dir_.path() + d + "'").c_str()), 0);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_.c_str()), 0); }
    // Writes a one-byte file "x", which later checks read back to confirm an existing file was
    // left alone.
    void touch(const std::string &rel) { test::write_file(dir_ / rel, "x"); }
    test::TempDir dir_;
    std::string old_;
};

// Indexes follow pre-order: root 0, Documents 1, Plan 2 under it and Search 3 back at level 1, so
// serialize writes each node on its own CRLF-ended line indented one tab per level.
TEST(OnlineTreeFile, FolderWithFileThenLinkIsFourLinesAndIndexesFollowFileOrder) {
    OnlineTree tree;
    tree.add_top_level(root_text());
    std::size_t docs = tree.add_child(0, folder_text("Documents", false));
    tree.add_child(docs, file_text("Plan", "Data\\Online\\OnlineFiles\\File0.doc", "online0.GIF", "plan.doc",
                                   "online0.BMP", "1.0 k", ""));
    tree.add_child(0, link_text("Search", "http://example.com", "Defaultlink.bmp", "Defaultlink.gif", ""));

    const std::string bytes = tree.serialize();
    EXPECT_EQ(bytes, root_text() + "\r\n\t" + folder_text("Documents", false) + "\r\n\t\t" +
                         tree.node_at(2).text + "\r\n\t" + tree.node_at(3).text + "\r\n");
    // Parsing the bytes and serializing again gives the same bytes, so the file shape round-trips.
    OnlineTree back = OnlineTree::parse(bytes);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back.value(2, "name"), "Plan");
    EXPECT_EQ(back.value(3, "name"), "Search");
    EXPECT_EQ(back.serialize(), bytes);
}

TEST(OnlineTreeFile, LevelsCountLeadingTabsAndSpacesAlike) {
    // Each leading tab or space is one level, LF and CRLF both end a line, and the indent is not
    // part of the node text.
    OnlineTree spaces = OnlineTree::parse("r\r\n a\r\n  b\r\n   c\r\n    d\r\n");
    OnlineTree tabs = OnlineTree::parse("r\n\ta\n\t\tb\n\t\t\tc\n\t\t\t\td");
    ASSERT_EQ(spaces.size(), 5u);
    ASSERT_EQ(tabs.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(spaces.node_at(i).level, static_cast<int>(i));
        EXPECT_EQ(tabs.node_at(i).level, static_cast<int>(i));
        EXPECT_EQ(spaces.node_at(i).text, tabs.node_at(i).text);
    }
    // Mixed: a tab and a space are two levels; blank lines hold no node.
    OnlineTree mixed = OnlineTree::parse("r\r\n\r\n\ta\r\n\t b\r\n   \r\n\tc");
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed.node_at(2).level, 2);
    EXPECT_EQ(mixed.node_at(3).text, "c");
}

TEST(OnlineTreeFile, LineTooDeepIsAnInvalidLevel) {
    // A node may be at most one level deeper than the one before, and the first must be at level
    // 0; the message names the level and text of the first such line. In the last case d at level
    // 2 follows c at level 0, although a deeper node came earlier.
    struct Case {
        std::string bytes, message;
        int level;
    } cases[] = {
        {"r\r\n\t\tb\r\n", "Invalid level (2) for item \"b\"", 2},
        {"r\r\n\ta\r\n\t\t\t\tdeep one\r\n", "Invalid level (4) for item \"deep one\"", 4},
        {"\tfirst\r\n", "Invalid level (1) for item \"first\"", 1},
        {"r\n\ta\n\t\tb\nc\n\t\td\n", "Invalid level (2) for item \"d\"", 2},
    };
    for (const Case &c : cases) {
        try {
            OnlineTree::parse(c.bytes);
            ADD_FAILURE() << "no error for " << c.bytes;
        } catch (const TreeLevelError &e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.level(), c.level);
        }
    }
}

TEST(OnlineTreeFile, SiblingsChildrenAndSubtrees) {
    //  0 r
    //  1   a
    //  2     a1
    //  3     a2
    //  4   b
    //  5     b1
    //  6   c
    OnlineTree t = OnlineTree::parse("r\n\ta\n\t\ta1\n\t\ta2\n\tb\n\t\tb1\n\tc\n");
    // next means a later sibling under the same parent; ends is one past the last node of each
    // subtree, so a leaf gives its index plus one and the root gives the size; npos marks the
    // root's missing parent.
    const bool next[] = {false, true, true, false, true, false, false};
    const bool kids[] = {true, true, false, false, true, false, false};
    const std::size_t ends[] = {7, 4, 3, 4, 6, 6, 7};
    const std::size_t parents[] = {OnlineTree::npos, 0, 1, 1, 0, 4, 0};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t.parent(i), parents[i]) << i;
        EXPECT_EQ(t.has_next_sibling(i), next[i]) << i;
        EXPECT_EQ(t.has_children(i), kids[i]) << i;
        EXPECT_EQ(t.subtree_end(i), ends[i]) << i;
    }
    // node_at checks its index and throws at one past the end.
    EXPECT_THROW(t.node_at(7), std::out_of_range);
}

TEST(OnlineTreeEdit, AddRemoveAndSortKeepTheFileShape) {
    OnlineTree t;
    t.add_top_level(root_text());
    std::size_t zeta = t.add_child(0, folder_text("Zeta", false));
    t.add_child(zeta,
                file_text("inside", "Data\\Online\\OnlineFiles\\File0.txt", "", "a.txt", "", "3 bytes", ""));
    t.add_child(0, folder_text("beta", true));
    // Building with add_child gives the same shape parse reads back; beta is a hidden folder.
    EXPECT_EQ(t.serialize(), OnlineTree::parse(t.serialize()).serialize());

    // Renaming Zeta to Alpha moves it, with its file, before beta.
    t.set_text(zeta, folder_text("Alpha", false));
    // sort_siblings reorders siblings and moves each with its whole subtree, so inside stays under
    // Alpha at level 2.
    t.sort_siblings();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t.value(1, "name"), "Alpha");
    EXPECT_EQ(t.value(2, "name"), "inside");
    EXPECT_EQ(t.node_at(2).level, 2);
    EXPECT_EQ(t.value(3, "name"), "beta");

    // Removing node 1 takes its child too, so beta moves to index 1 and, now the only child, has
    // no next sibling.
    t.remove_subtree(1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.value(1, "name"), "beta");
    EXPECT_FALSE(t.has_next_sibling(1));
}

TEST(OnlineTreeText, NodeTextsHoldTheirKeysInOrder) {
    // Each node text is mark, key, mark, value repeated; every text but the root's begins with a
    // sort key made from the name, a space becoming # and ! appended, so "Team A" gives "Team#A!".
    // Link notes are stored in encode_notes form.
    EXPECT_EQ(root_text(),
              A + "name" + A + "Online Root" + A + "type" + A + "directory" + A + "key" + A + "111");
    EXPECT_TRUE(is_root_text(root_text()));
    EXPECT_FALSE(is_root_text(folder_text("x", false)));
    EXPECT_EQ(folder_text("Team A", true), A + "sort" + A + "Team#A!" + A + "name" + A + "Team A" + A +
                                               "type" + A + "directory" + A + "hidden" + A + "TRUE");
    EXPECT_EQ(link_text("Web \"x\"", "www.x.com/a b", "urlicon0.BMP", "urlicon0.GIF", "a b&c"),
              A + "sort" + A + "Web#\"x\"!" + A + "name" + A + "Web \"x\"" + A + "type" + A + "link" + A +
                  "url" + A + "www.x.com/a b" + A + "icon" + A + "urlicon0.BMP" + A + "filenamegif" + A +
                  "urlicon0.GIF" + A + "notes" + A + "a+b%26c");
    EXPECT_EQ(file_text("Budget", "Data\\Online\\OnlineFiles\\File1.xls", "online2.GIF", "Budget 2002.xls",
                        "online2.BMP", "2.5 Meg(s)", ""),
              A + "sort" + A + "Budget!" + A + "name" + A + "Budget" + A + "type" + A + "file" + A +
                  "filename" + A + "Data\\Online\\OnlineFiles\\File1.xls" + A + "filenamegif" + A +
                  "online2.GIF" + A + "ofilename" + A + "Budget 2002.xls" + A + "icon" + A + "online2.BMP" +
                  A + "fsize" + A + "2.5 Meg(s)" + A + "notes" + A);
}

TEST(OnlineTreeText, SizeTextCutsDigits) {
    // Below 1000 bytes the count is exact; above, it is divided by 1000 or 1000000 and cut, not
    // rounded, to one decimal, so 12345 is 12.3 k and 999999 is 999.9 k.
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0 bytes"},      {999, "999 bytes"},      {1000, "1.0 k"},         {12345, "12.3 k"},
        {999999, "999.9 k"}, {1000000, "1.0 Meg(s)"}, {2560000, "2.5 Meg(s)"}, {1999999999, "1999.9 Meg(s)"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(size_text(bytes), text) << bytes;
}

TEST(OnlineTreeText, NotesPlusForm) {
    // Spaces become +, letters, digits and the listed punctuation stay, and every other byte
    // becomes % and two lower-case hex digits, so & is %26 and CR LF is %0d%0a; decode_notes
    // reverses each.
    const std::pair<std::string, std::string> round_trips[] = {
        {"a b&c", "a+b%26c"},
        {"Keep !$'()*-.@_ AZaz09", "Keep+!$'()*-.@_+AZaz09"},
        {"line\r\nnext", "line%0d%0anext"},
        {"100% \"\xE9\xA1+", "100%25+%22%e9%a1%2b"},
        {"", ""},
    };
    for (const auto &[plain, encoded] : round_trips) {
        EXPECT_EQ(encode_notes(plain), encoded);
        EXPECT_EQ(decode_notes(encoded), plain);
    }
    // "%%" is a per-cent sign, upper-case hex reads too, a broken "%" stays.
    EXPECT_EQ(decode_notes("5%%+off%2Bx%zz%4"), "5% off+x%zz%4");
}

TEST_F(InRoot, StoredFileNamesTakeTheLowestFreeNumberPerExtension) {
    // Names are File, the lowest number free for that extension, then the source's extension: the
    // first .doc is File0.doc, File1.doc once File0.doc exists, while .xls starts again at File0.
    std::string first = next_stored_file_name(Base::Console, "/home/me/report.doc");
    EXPECT_EQ(first, "Data\\Online\\OnlineFiles\\File0.doc");
    touch("Data/Online/OnlineFiles/File0.doc");
    EXPECT_EQ(next_stored_file_name(Base::Console, "C:\\My Files\\budget.doc"),
              "Data\\Online\\OnlineFiles\\File1.doc");
    touch("Data/Online/OnlineFiles/File1.doc");
    EXPECT_EQ(next_stored_file_name(Base::Console, "plan.xls"), "Data\\Online\\OnlineFiles\\File0.xls");
    // A gap is filled first; another letter case of the same name counts as taken.
    touch("Data/Online/OnlineFiles/FILE0.XLS");
    touch("Data/Online/OnlineFiles/File2.xls");
    EXPECT_EQ(next_stored_file_name(Base::Console, "x.xls"), "Data\\Online\\OnlineFiles\\File1.xls");
    // No extension in the name (a dot in a folder does not count).
    EXPECT_EQ(next_stored_file_name(Base::Console, "/srv/v1.2/README"), "Data\\Online\\OnlineFiles\\File0");
}

TEST_F(InRoot, IconNumbersSkipBitmapsAndJpegs) {
    // online0.BMP and online1.JPG both count for the online prefix, giving 2, while urlicon0.BMP
    // counts only for urlicon, giving 1.
    EXPECT_EQ(next_icon_number(Base::Console, "online"), 0);
    touch("Data/Online/Images/online0.BMP");
    touch("Data/Online/Images/online1.JPG");
    touch("Data/Online/Images/urlicon0.BMP");
    EXPECT_EQ(next_icon_number(Base::Console, "online"), 2);
    EXPECT_EQ(next_icon_number(Base::Console, "urlicon"), 1);
}

TEST_F(InRoot, LoadAndSaveTheTreeFile) {
    // save_tree writes exactly the serialized bytes to StructureData/tv2.dat, and load_tree reads
    // them back unchanged.
    EXPECT_TRUE(load_tree(Base::Console).empty()); // no file: an empty tree
    OnlineTree t;
    t.add_top_level(root_text());
    t.add_child(0, folder_text("Docs", false));
    save_tree(Base::Console, t);
    EXPECT_EQ(test::read_file(dir_ / "Data/Online/StructureData/tv2.dat"), t.serialize());
    EXPECT_EQ(load_tree(Base::Console).serialize(), t.serialize());

    // A second line two levels deep makes load_tree throw TreeLevelError, the error
    // load_tree_source turns into page text.
    test::write_file(dir_ / "Data/Online/StructureData/tv2.dat", "r\r\n\t\tx\r\n");
    EXPECT_THROW(load_tree(Base::Console), TreeLevelError);
}

TEST_F(InRoot, UpdateAppliesToTheFileAsItIsAndWritesSorted) {
    // No tree file yet: the change starts from the root.
    OnlineTree after = update_tree(Base::Console, [](OnlineTree &t) {
        t.add_child(0, folder_text("Zeta", false));
        t.add_child(0, folder_text("alpha", false));
        return true;
    });
    EXPECT_EQ(after.value(1, "name"), "alpha");
    EXPECT_EQ(load_tree(Base::Console).serialize(), after.serialize());
    // A change that declines writes nothing.
    test::write_file(dir_ / "Data/Online/StructureData/tv2.dat", root_text() + "\r\n");
    update_tree(Base::Console, [](OnlineTree &t) {
        t.add_child(0, folder_text("Never", false));
        return false;
    });
    EXPECT_EQ(test::read_file(dir_ / "Data/Online/StructureData/tv2.dat"), root_text() + "\r\n");
    // A broken file is not rewritten.
    const std::string broken = root_text() + "\r\n\t\t" + folder_text("X", false) + "\r\n";
    // A file that fails to parse makes update_tree throw, and its bytes stay exactly as written.
    test::write_file(dir_ / "Data/Online/StructureData/tv2.dat", broken);
    EXPECT_THROW(update_tree(Base::Console, [](OnlineTree &) { return true; }), TreeLevelError);
    EXPECT_EQ(test::read_file(dir_ / "Data/Online/StructureData/tv2.dat"), broken);
}

TEST_F(InRoot, StoredCopiesTakeFreeNamesAndKeepTheirBytes) {
    // File0.doc is taken, so the copy becomes File1.doc, holds the source's 12345 bytes and
    // reports that size, while File0.doc keeps its single byte; a missing source throws
    // EInOutError.
    touch("Data/Online/OnlineFiles/File0.doc");
    test::write_file(dir_ / "report.doc", std::string(12345, 'r'));
    StoredCopy copy = store_copy(Base::Console, dir_ / "report.doc", "report.doc");
    EXPECT_EQ(copy.filename, "Data\\Online\\OnlineFiles\\File1.doc");
    EXPECT_EQ(copy.size, 12345);
    EXPECT_EQ(test::read_file(dir_ / "Data/Online/OnlineFiles/File0.doc"), "x");
    EXPECT_EQ(test::read_file(dir_ / "Data/Online/OnlineFiles/File1.doc"), std::string(12345, 'r'));
    EXPECT_THROW(store_copy(Base::Console, dir_ / "gone.doc", "gone.doc"), EInOutError);
}

TEST(OnlineTreeText, RawValuesCannotEndALineOrAField) {
    // Values are cleaned as the text is built: CR and LF become spaces and a mark becomes !, so
    // "a\r\nb" plus mark plus "c" reads back as "a  b!c" and the node still parses as one line.
    // Notes keep every byte because they are encoded.
    const std::string text = link_text("a\r\nb" + A + "c", "u\nv", "i", "g", "x" + A + "\r\n");
    EXPECT_EQ(tagged_value("name", text), "a  b!c");
    EXPECT_EQ(tagged_value("url", text), "u v");
    EXPECT_EQ(decode_notes(tagged_value("notes", text)), "x" + A + "\r\n"); // notes are encoded
    EXPECT_EQ(OnlineTree::parse(text + "\r\n").size(), 1u);
}

TEST(OnlineTreeText, ScriptAddressesAndHowAddressesAreShown) {
    // is_script_url catches the javascript, vbscript and data schemes in any letter case, with
    // leading spaces or control bytes, or tabs and line breaks inside the name, but not when the
    // scheme comes later in the address.
    for (const char *url : {"javascript:alert(1)", "JavaScript:x", "  javascript:x", "\x01javascript:x",
                            "java\tscript:x", "jav\r\nascript:x", "vbscript:x", "data:text/html,x", "DATA:x"})
        EXPECT_TRUE(is_script_url(url)) << url;
    for (const char *url : {"http://example.com/javascript:x", "www.example.com", "mailto:a@b.c", "ftp://f.example",
                            "my javascript:x", ""})
        EXPECT_FALSE(is_script_url(url)) << url;
    EXPECT_EQ(shown_url("www.example.com"), "http://www.example.com");
    EXPECT_EQ(shown_url("https://example.com"), "https://example.com");
    EXPECT_EQ(shown_url("mailto:office@example.com"), "mailto:office@example.com");
    EXPECT_EQ(shown_url("MailTo:office@example.com"), "MailTo:office@example.com");
    EXPECT_EQ(shown_url("ftp:files.example.com"), "ftp:files.example.com");
}

} // namespace
} // namespace vv::online
