/*
 * Tests the path layer that maps backslash-separated, case-blind names onto a case-sensitive Linux
 * file system. It covers case matching in native_path, escaping of data-derived names by
 * component, file operations with their EInOutError failures, the temporary-name pattern of atomic
 * writes, and copy_to_new_file. Most tests build a TempDir and enter it with InFolder, so relative
 * names resolve inside it.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/io_error.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv::platform;
using vv::test::InFolder;
using vv::test::TempDir;

namespace {

// A small install tree: Data/ProgData/Configuration/INI/server_config.dat,
// Data/Server/SvrRoot/cgi-bin, a picture spelt in capitals.
void make_tree(const TempDir& root) {
    vv::test::write_file(root / "Data/ProgData/Configuration/INI/server_config.dat", "x");
    vv::test::write_file(root / "Data/ProgData/Images/System_dot_red.BMP", "bmp");
    fs::create_directories(root / "Data/Server/SvrRoot/cgi-bin");
}

} // namespace

// Each existing component takes the spelling found on disk. The first missing component and all
// below it keep the given spelling. An empty path becomes ".".
TEST(NativePath, FindsExistingNamesWhateverTheirCaseAndKeepsNewNamesAsGiven) {
    TempDir root;
    make_tree(root);
    InFolder here(root.path());
    const struct {
        const char* system;
        const char* native;
    } cases[] = {
        {"Data\\ProgData\\Configuration\\INI\\server_config.dat", "Data/ProgData/Configuration/INI/server_config.dat"},
        {"data\\progdata\\configuration\\ini\\SERVER_CONFIG.DAT", "Data/ProgData/Configuration/INI/server_config.dat"},
        {"Data\\ProgData\\Images\\System_dot_red.bmp", "Data/ProgData/Images/System_dot_red.BMP"},
        {"Data/ProgData/Images/system_dot_red.bmp", "Data/ProgData/Images/System_dot_red.BMP"},
        // A new file in an existing folder keeps the case it was given.
        {"DATA\\progdata\\Configuration\\INI\\New_File.dat", "Data/ProgData/Configuration/INI/New_File.dat"},
        // Below a missing folder, every name stays as given.
        {"data\\Missing\\Sub\\f.txt", "Data/Missing/Sub/f.txt"},
        // Doubled and trailing separators are dropped.
        {"Data\\\\ProgData\\", "Data/ProgData"},
        {"", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(native_path(c.system), c.native) << c.system;
}

// From cgi-bin, four ".." steps reach the root (cgi-bin to SvrRoot to Server to Data to the root).
// The ".." parts stay as they are while "data" is corrected to "Data", and read_file resolves the
// same mixed-case name.
TEST(NativePath, CgiPrefixClimbsFromTheCgiFolderToTheInstallRoot) {
    TempDir root;
    make_tree(root);
    InFolder here(root / "Data/Server/SvrRoot/cgi-bin");
    const std::string native = native_path("..\\..\\..\\..\\data\\ProgData\\Configuration\\INI\\server_config.dat");
    EXPECT_EQ(native, "../../../../Data/ProgData/Configuration/INI/server_config.dat");
    EXPECT_EQ(read_file("..\\..\\..\\..\\Data\\ProgData\\Configuration\\INI\\Server_Config.dat"), "x");
}

// The absolute prefix is kept as given, and only the mixed-case tail below it is matched against
// the disk.
TEST(NativePath, AbsolutePathsStayAbsolute) {
    TempDir root;
    make_tree(root);
    EXPECT_EQ(native_path(root.path() + "/data/progdata/images/SYSTEM_DOT_RED.bmp"),
              root.path() + "/Data/ProgData/Images/System_dot_red.BMP");
}

// Separators, '%', control characters and names made only of dots are percent-encoded, while high
// bytes such as 0xE9 pass unchanged. "%" itself becomes "%25", so decode_component can always undo
// the encoding, as the second check requires.
TEST(Component, NamesFromDataStayOneComponent) {
    const struct {
        const char* name;
        const char* encoded;
    } cases[] = {
        {"Meeting Room 1", "Meeting Room 1"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"..\\..\\secret", "..%5C..%5Csecret"},
        {"a/b", "a%2Fb"},
        {"50%", "50%25"},
        {"tab\there", "tab%09here"},
        {"caf\xE9", "caf\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(component(c.name), c.encoded) << c.name;
        EXPECT_EQ(decode_component(component(c.name)), c.name) << c.name;
    }
}

// weakly_canonical resolves any "..", so a name that escaped would show up as a different parent
// folder.
TEST(Component, HostileNameCannotLeaveItsFolder) {
    TempDir root;
    fs::create_directories(root / "Data/Resources/MonthlyData");
    InFolder here(root.path());
    for (const char* hostile : {"..", "../../x", "..\\..\\x", "/etc/passwd"}) {
        const std::string path = "Data\\Resources\\MonthlyData\\" + component(hostile);
        write_file_atomic(path, "booking");
        const fs::path written = fs::weakly_canonical(native_path(path));
        EXPECT_EQ(written.parent_path(), fs::canonical(root / "Data/Resources/MonthlyData")) << hostile;
    }
}

// Folder look-ups ignore case, so making the same folders in other spellings adds nothing and
// "Data" keeps exactly one entry.
TEST(Files, ReadWriteRemoveAndList) {
    TempDir root;
    InFolder here(root.path());
    make_folders("Data\\Schedule\\MonthlyData");
    EXPECT_TRUE(folder_exists("data\\schedule\\monthlydata"));
    make_folders("DATA\\schedule\\MonthlyData"); // again, in another case: nothing new
    EXPECT_EQ(list_folder("Data").size(), 1u);

    // The embedded NUL checks that bytes are stored and read back whole, so the size is 3 and not
    // 1.
    write_file_atomic("Data\\Schedule\\MonthlyData\\Sch_y2003_m3", std::string("a\0b", 3));
    EXPECT_TRUE(file_exists("data\\schedule\\monthlydata\\sch_y2003_m3"));
    EXPECT_FALSE(folder_exists("data\\schedule\\monthlydata\\sch_y2003_m3"));
    EXPECT_EQ(file_size("Data\\Schedule\\MonthlyData\\Sch_y2003_m3"), 3);
    EXPECT_GT(file_mtime("Data\\Schedule\\MonthlyData\\Sch_y2003_m3"), 0);
    EXPECT_EQ(read_file("Data\\Schedule\\MonthlyData\\SCH_Y2003_M3"), std::string("a\0b", 3));

    // Replacing keeps the existing name and leaves no temporary file behind.
    write_file_atomic("Data\\Schedule\\MonthlyData\\SCH_Y2003_M3", "new");
    // The upper-case write still lands on the existing "Sch_y2003_m3" spelling, and the listing
    // holds only that file.
    EXPECT_EQ(list_folder("Data\\Schedule\\MonthlyData"), std::vector<std::string>{"Sch_y2003_m3"});
    EXPECT_EQ(read_file("Data\\Schedule\\MonthlyData\\Sch_y2003_m3"), "new");

    rename_replace("Data\\Schedule\\MonthlyData\\Sch_y2003_m3", "Data\\Schedule\\MonthlyData\\Sch_y2003_m4");
    EXPECT_FALSE(file_exists("Data\\Schedule\\MonthlyData\\Sch_y2003_m3"));
    // A second remove_file on a file already gone returns false instead of throwing.
    EXPECT_TRUE(remove_file("Data\\Schedule\\MonthlyData\\sch_y2003_m4"));
    EXPECT_FALSE(remove_file("Data\\Schedule\\MonthlyData\\sch_y2003_m4"));
    EXPECT_TRUE(list_folder("Data\\Schedule\\MonthlyData").empty());
    EXPECT_TRUE(list_folder("Data\\Missing").empty());
}

// The expected pattern is ".~", digits, '-' and digits at the end of the name. Each rejected name
// breaks one part: no digits, an empty second number, an empty first number, a trailing letter, or
// no ".~" at all.
TEST(Files, TemporaryFilesOfAnAtomicWriteAreKnownByName) {
    for (const char* name : {"Sch_y2003_m3.~123-0", "rRoom 1_y2003_m7.~98765-42", "a.dat.~1-2"})
        EXPECT_TRUE(is_atomic_write_temporary(name)) << name;
    for (const char* name : {"Sch_y2003_m3", "notes.~draft", "x.~12-", "x.~-3", "x.~1-2b", "MasterUser.tmp"})
        EXPECT_FALSE(is_atomic_write_temporary(name)) << name;
}

// Query calls report a missing file as false or -1 and leave the output untouched. read_file
// throws with ENOENT and names the path.
TEST(Files, FailuresRaiseTheInputOutputError) {
    TempDir root;
    InFolder here(root.path());
    std::string bytes = "unchanged";
    EXPECT_FALSE(read_file_if_exists("missing.dat", bytes));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_EQ(file_size("missing.dat"), -1);
    EXPECT_EQ(file_mtime("missing.dat"), -1);
    try {
        read_file("missing.dat");
        FAIL() << "no error";
    } catch (const vv::EInOutError& e) {
        EXPECT_EQ(e.code(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
    }
    EXPECT_THROW(write_file_atomic("NoFolder\\file.dat", "x"), vv::EInOutError);
    EXPECT_THROW(write_file_synced("NoFolder\\file.dat", "x"), vv::EInOutError);
    EXPECT_THROW(rename_replace("missing.dat", "other.dat"), vv::EInOutError);
    vv::test::write_file(root / "plain", "x");
    // "plain" is a file, so making a folder under it must fail.
    EXPECT_THROW(make_folders("plain\\sub"), vv::EInOutError);
    EXPECT_THROW(read_file("."), vv::EInOutError); // a folder is no file
    // The failed writes into NoFolder must not have created that folder.
    EXPECT_FALSE(fs::exists(root / "NoFolder"));
}

// The expected folder is the running executable's, resolved through /proc/self/exe. The call must
// both return it and make it current.
TEST(ProgramFolder, BecomesTheCurrentFolder) {
    TempDir elsewhere;
    InFolder in_elsewhere(elsewhere.path());
    const std::string folder = change_to_program_folder();
    const fs::path expected = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(fs::path(folder), expected);
    EXPECT_EQ(fs::current_path(), expected);
}

TEST(CopyToNewFile, CopiesWholeAndNeverReplaces) {
    TempDir root;
    InFolder here(root.path());
    // The pattern i*31, taken modulo 256 (i=9 gives 279, stored as 23), varies through the 200000
    // bytes, so a truncated or reordered copy would not match.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    vv::test::write_file(root / "source.bin", bytes);
    ASSERT_TRUE(vv::platform::copy_to_new_file(root / "source.bin", "Copy.bin"));
    EXPECT_EQ(vv::test::read_file(root / "Copy.bin"), bytes);
    // The name is taken: nothing is copied and the file there stays.
    vv::test::write_file(root / "Taken.bin", "mine");
    EXPECT_FALSE(vv::platform::copy_to_new_file(root / "source.bin", "Taken.bin"));
    EXPECT_EQ(vv::test::read_file(root / "Taken.bin"), "mine");
    // A source that cannot be read is an input/output error and leaves nothing behind.
    EXPECT_THROW(vv::platform::copy_to_new_file(root / "missing.bin", "Never.bin"), vv::EInOutError);
    // A folder given as the source cannot be read as a file, so it also throws.
    EXPECT_THROW(vv::platform::copy_to_new_file(root.path(), "Folder.bin"), vv::EInOutError);
    // The final listing proves that neither failed copy left a file behind.
    std::vector<std::string> names = vv::platform::list_folder(".");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Copy.bin", "Taken.bin", "source.bin"}));
}
