/*
 * Tests the process-wide settings store against files on disk. Key and value lines are read in any
 * line-end style and letter case. The tests show when selecting a file rereads it, and that a
 * write rereads the disk, moves its pair to the end and replaces the file through a temporary next
 * to it. They also cover missing files and folders, refused line breaks and damaged bytes.
 */
#include "foundation/tesmon_standard_ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv;
using test::settings_bytes;

namespace {

// The store is shared by the whole process, so each test resets it at start and end. Otherwise a
// file selected in one test would stay current, without being reread, in the next.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        reset_settings_store();
        fs::create_directories(dir / "INI");
    }
    void TearDown() override { reset_settings_store(); }
    std::string file(const std::string& name) const { return dir / ("INI/" + name); }

    test::TempDir dir;
};

} // namespace

TEST_F(SettingsStore, ReadsPairsWhateverTheLetterCaseAndLineEnds) {
    // Each pair is a key line, with the key in angle brackets between two marker bytes, followed
    // by a value line. CR LF, LF alone and CR alone all end a line.
    test::write_file(file("a.dat"), "\xA1<ShowPage>\xA1\r\nTRUE\r\n\xA1<Port>\xA1\n8080\n\xA1<Name>\xA1\rAcme Ltd\r");
    select_settings_file(file("a.dat"));
    EXPECT_TRUE(settings_file_selected());
    EXPECT_EQ(read_setting("ShowPage"), "TRUE");
    EXPECT_EQ(read_setting("showpage"), "TRUE");
    EXPECT_EQ(read_setting("SHOWPAGE"), "TRUE");
    EXPECT_EQ(read_setting("Port"), "8080");
    EXPECT_EQ(read_setting("Name"), "Acme Ltd");
    EXPECT_EQ(read_setting("Absent"), "");
    EXPECT_FALSE(setting_to_bool(read_setting("Absent")));
}

TEST_F(SettingsStore, LastKeyWithoutValueLineReadsEmpty) {
    // The file ends right after key B, with no line end and no value line.
    test::write_file(file("a.dat"), "\xA1<A>\xA1\r\n1\r\n\xA1<B>\xA1");
    select_settings_file(file("a.dat"));
    EXPECT_EQ(read_setting("A"), "1");
    EXPECT_EQ(read_setting("B"), "");
}

TEST_F(SettingsStore, SelectingTheCurrentFileAgainDoesNotReload) {
    test::write_file(file("server_config.dat"), settings_bytes({{"Port", "80"}}));
    test::write_file(file("other.dat"), "");
    select_settings_file(file("server_config.dat"));
    // The file changes on disk while it is current. Selecting it again keeps the old 80, and 81 is
    // read only after switching to other.dat and back.
    test::write_file(file("server_config.dat"), settings_bytes({{"Port", "81"}}));
    select_settings_file(file("server_config.dat"));
    EXPECT_EQ(read_setting("Port"), "80");
    select_settings_file(file("other.dat"));
    EXPECT_EQ(read_setting("Port"), "");
    select_settings_file(file("server_config.dat"));
    EXPECT_EQ(read_setting("Port"), "81");
    // setting_in selects its path first, so afterwards other.dat is the current file.
    EXPECT_EQ(setting_in(file("other.dat"), "Port"), "");
}

TEST_F(SettingsStore, SelectingAMissingFileCreatesItEmpty) {
    select_settings_file(file("new.dat"));
    EXPECT_TRUE(test::exists(file("new.dat")));
    EXPECT_EQ(test::read_file(file("new.dat")), "");
    EXPECT_EQ(read_setting("Anything"), "");
}

TEST_F(SettingsStore, NothingSelectedReadsEmptyAndWritesNothing) {
    EXPECT_FALSE(settings_file_selected());
    EXPECT_EQ(read_setting("Port"), "");
    // With nothing selected, a write is dropped without any exception, and no file appears in INI.
    write_setting("Port", "80");
    EXPECT_TRUE(fs::is_empty(dir / "INI"));
}

TEST_F(SettingsStore, WriteMovesThePairToTheEndAndKeepsTheOthers) {
    // The line ends are mixed here. After the write the whole file is rewritten in a single form,
    // with the other pairs in their old order and ShowPage last, and no .tmp file is left behind.
    test::write_file(file("a.dat"),
                     "\xA1<PCol>\xA1\r\nclNavy\r\n\xA1<ShowPage>\xA1\nFALSE\n\xA1<UserEdit>\xA1\r\nTRUE\r\n");
    select_settings_file(file("a.dat"));
    write_setting("ShowPage", "TRUE");
    EXPECT_EQ(test::read_file(file("a.dat")),
              settings_bytes({{"PCol", "clNavy"}, {"UserEdit", "TRUE"}, {"ShowPage", "TRUE"}}));
    EXPECT_EQ(read_setting("ShowPage"), "TRUE");
    EXPECT_EQ(read_setting("PCol"), "clNavy");
    EXPECT_EQ(read_setting("UserEdit"), "TRUE");
    EXPECT_FALSE(test::exists(file("a.dat.tmp")));

    // A key written in another letter case is the same key: it stays once.
    write_setting("showpage", "FALSE");
    reset_settings_store();
    select_settings_file(file("a.dat"));
    EXPECT_EQ(read_setting("ShowPage"), "FALSE");
    EXPECT_EQ(test::read_file(file("a.dat")),
              settings_bytes({{"PCol", "clNavy"}, {"UserEdit", "TRUE"}, {"showpage", "FALSE"}}));
}

TEST_F(SettingsStore, WriteToAMissingFileCreatesExactlyThatPair) {
    select_settings_file(file("x.dat"));
    // The file is deleted after selection. The write then builds the file from what is on disk,
    // here nothing, plus its own pair: key line, CR LF, value, CR LF.
    fs::remove(file("x.dat"));
    write_setting("Port", "8080");
    EXPECT_EQ(test::read_file(file("x.dat")), "\xA1<Port>\xA1\r\n8080\r\n");
}

TEST_F(SettingsStore, WriteSeesChangesMadeByAnotherProgram) {
    select_settings_file(file("a.dat"));
    write_setting("A", "1");
    // Another program adds B between two writes. The second write rereads the disk, so B survives
    // in the file and can also be read from memory.
    test::write_file(file("a.dat"), settings_bytes({{"A", "1"}, {"B", "from the console"}}));
    write_setting("C", "3");
    EXPECT_EQ(read_setting("B"), "from the console");
    EXPECT_EQ(test::read_file(file("a.dat")), settings_bytes({{"A", "1"}, {"B", "from the console"}, {"C", "3"}}));
}

TEST_F(SettingsStore, ValuesWithLineBreaksAreRefused) {
    select_settings_file(file("a.dat"));
    write_setting("A", "1");
    const std::string before = test::read_file(file("a.dat"));
    for (const char* bad : {"two\r\nlines", "a\nb", "a\rb", "\n"}) {
        // A line break is refused in the key as well as in the value, and neither the file nor
        // memory changes.
        EXPECT_THROW(write_setting("B", bad), std::invalid_argument) << bad;
        EXPECT_THROW(write_setting(bad, "x"), std::invalid_argument) << bad;
    }
    EXPECT_EQ(test::read_file(file("a.dat")), before);
    EXPECT_EQ(read_setting("B"), "");
    EXPECT_EQ(read_setting("A"), "1");
}

TEST_F(SettingsStore, FailedWriteLeavesTheFileWhole) {
    select_settings_file(file("a.dat"));
    write_setting("A", "1");
    // A folder at the temporary's path, the file's path plus .tmp, makes the write fail while the
    // real file stays whole. Once the folder is removed, the next write succeeds and keeps A.
    fs::create_directory(file("a.dat.tmp")); // the temporary file cannot be made
    EXPECT_THROW(write_setting("B", "2"), EInOutError);
    EXPECT_EQ(test::read_file(file("a.dat")), settings_bytes({{"A", "1"}}));
    EXPECT_EQ(read_setting("A"), "1");
    fs::remove(file("a.dat.tmp"));
    write_setting("B", "2"); // a later write goes through
    EXPECT_EQ(test::read_file(file("a.dat")), settings_bytes({{"A", "1"}, {"B", "2"}}));
}

TEST_F(SettingsStore, MissingFolderRaisesAndThePathStaysCurrent) {
    const std::string path = dir / "NoFolder/a.dat";
    EXPECT_THROW(select_settings_file(path), EInOutError);
    EXPECT_TRUE(settings_file_selected());
    // The failed selection still left the path current, so this call makes no new attempt and
    // raises nothing. Reads give empty text, and writes raise because the folder is still missing.
    select_settings_file(path); // current already: no second attempt
    EXPECT_EQ(read_setting("A"), "");
    EXPECT_THROW(write_setting("A", "1"), EInOutError);
}

TEST_F(SettingsStore, CgiFallsBackToThePrefixedPathOnError) {
    // A CGI program tries the console form first and, on the error, the
    // prefixed form (its current folder is four levels down).
    test::InstallRoot root;
    test::write_file(root.ini("server_appearance.dat"), settings_bytes({{"PCol", "clRed"}}));
    std::string value;
    {
        // The working folder changes only inside this block. The first relative path cannot create
        // its file there and raises. The catch then tries the path four levels up, where the file
        // holds clRed.
        test::InFolder in_cgi_bin(root.cgi_bin());
        try {
            value = setting_in("Data\\ProgData\\Configuration\\INI\\server_appearance.dat", "PCol");
        } catch (const EInOutError&) {
            value = setting_in("..\\..\\..\\..\\Data\\ProgData\\Configuration\\INI\\server_appearance.dat",
                               "PCol");
        }
    }
    EXPECT_EQ(value, "clRed");
}

TEST_F(SettingsStore, HostileFilesReadWithoutHarm) {
    std::string junk;
    // The cases are a repeating spread of byte values, 100000 line ends, NUL bytes, a key line cut
    // short and stray line ends. Each must read as having no PCol key. Resetting first makes the
    // same path get reread each time.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const std::string cases[] = {junk, std::string(100000, '\n'), std::string(3, '\0'), "\xA1<", "\r\r\r\n\n"};
    for (const std::string& bytes : cases) {
        test::write_file(file("junk.dat"), bytes);
        reset_settings_store();
        select_settings_file(file("junk.dat"));
        EXPECT_EQ(read_setting("PCol"), "");
    }
}
