// The profile database as the console and the directory pages use it: the
// record layout, the file operations with their backups, the search rule
// with its paging, the lists, the skill file and the photograph names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "directory/profile_database.h"
#include "directory/tests/directory_fixture.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::directory {
namespace {

using test::person;
using test::record_file;
using vv::test::read_file;
using vv::test::write_file;

// The database files of an install root in a temporary folder, reached
// through console paths with the folder made current.
class Database : public ::testing::Test {
protected:
    // Making the temporary folder current lets the relative console paths of files_ land inside
    // it. The three folders are the database, photograph and settings folders the tests write
    // into.
    void SetUp() override {
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        std::filesystem::create_directories("Data/Profiles/DataBase");
        std::filesystem::create_directories("Data/Server/SvrRoot/Images/Profiles");
        std::filesystem::create_directories("Data/ProgData/Configuration/INI");
    }
    // The current folder belongs to the whole process, so it is put back before the next test
    // runs.
    void TearDown() override { std::filesystem::current_path(old_cwd_); }

    static std::string master() { return "Data/Profiles/DataBase/MasterUser.dat"; }
    static void write_master(const std::vector<Profile>& ps) { write_file(master(), record_file(ps)); }
    // Steps through whole records only, so a tail shorter than kRecordSize is ignored.
    static std::vector<std::string> firsts(const std::string& bytes) {
        std::vector<std::string> names;
        for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
            names.push_back(decode_profile(std::string_view(bytes).substr(at, kRecordSize)).first_name);
        return names;
    }

    vv::test::TempDir dir_;
    std::filesystem::path old_cwd_;
    const DirectoryFiles files_ = DirectoryFiles::at(Base::Console);
};

// A text field is one length byte followed by the text; "Ann" gives byte 3 then Ann. The length
// wraps past 255, so only short texts are passed in.
std::string counted(std::string_view text) { return std::string(1, static_cast<char>(text.size())) + std::string(text); }

// Four bytes, least significant first: 1970 (0x7B2) gives B2 07 00 00, and -1 gives four FF bytes.
std::string int_bytes(std::int32_t v) {
    std::string b(4, '\0');
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(u >> (8 * i));
    return b;
}

TEST(ProfileRecord, EveryFieldSitsAtItsOffset) {
    Profile p = person("Ann", "Lee");
    p.middle_name = "Q";
    p.title = "Dr";
    p.sex = "Female";
    p.company = "Acme";
    p.position = "Welder";
    p.job_description = "Welds\r\nthings";
    p.reports_to = "Bob";
    p.address = "1 Main St";
    p.city = "Springfield";
    p.state = "IL";
    p.country = "USA";
    p.zip_code = "62701";
    p.home_phone = {5, {"", "", "", "", "555-1000"}};
    p.work_phone = {1, {"217", "555", "2000", "12", ""}};
    p.cell_phone = {5, {"", "", "", "", "555-3000"}};
    p.fax = {5, {"", "", "", "", "555-4000"}};
    p.email = "ann@example.com";
    p.web_site = "http://ann.example.com";
    p.icq = "12345";
    p.messenger = "ann@msn.example";
    p.birth_day = 7;
    p.birth_month = -1;
    p.birth_year = 1970;
    set_skills(p, {"Welding", "Spanish"});
    p.photograph = "Data\\Server\\SvrRoot\\Images\\Profiles\\User0.JPG";
    p.scale_photograph = true;
    p.custom_names[0] = "Color";
    p.custom_values[0] = "Blue";
    p.custom_names[9] = "Shoe";
    p.custom_values[9] = "44";

    const std::string r = encode_profile(p);
    // Every record has this fixed size, the kRecordSize the other tests step by.
    ASSERT_EQ(r.size(), 7248u);
    // The offsets show the layout. Phone blocks lie 160 bytes apart (808, 968, 1128, 1288), each a
    // 4-byte format code followed by five parts 31 bytes apart. Skill slots lie 51 apart from
    // 1784. Custom names lie 101 apart from 4227 (slot 9 at 5136) and values 201 apart from 5237
    // (slot 9 at 7046). NOT IMPLEMENTED sits at 3824 although nothing here sets it, and 4226 is
    // the scale flag as a single byte.
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {0, counted("Ann")},          {26, counted("Q")},
        {52, counted("Lee")},         {103, counted("Dr")},
        {114, counted("Female")},     {123, counted("Acme")},
        {174, counted("Welder")},     {225, counted("Welds\r\nthings")},
        {476, counted("Bob")},        {552, counted("1 Main St")},
        {703, counted("Springfield")}, {734, counted("IL")},
        {765, counted("USA")},        {796, counted("62701")},
        {808, int_bytes(5)},          {808 + 128, counted("555-1000")},
        {968, int_bytes(1)},          {968 + 4, counted("217")},
        {968 + 35, counted("555")},   {968 + 66, counted("2000")},
        {968 + 97, counted("12")},    {1128 + 128, counted("555-3000")},
        {1288 + 128, counted("555-4000")}, {1447, counted("ann@example.com")},
        {1548, counted("http://ann.example.com")}, {1649, counted("12345")},
        {1670, counted("ann@msn.example")}, {1772, int_bytes(7)},
        {1776, int_bytes(-1)},        {1780, int_bytes(1970)},
        {1784, counted("Welding")},   {1784 + 51, counted("Spanish")},
        {1784 + 102, counted("END LIST")}, {3824, counted("NOT IMPLEMENTED")},
        {4025, counted("Data\\Server\\SvrRoot\\Images\\Profiles\\User0.JPG")},
        {4226, std::string(1, '\1')}, {4227, counted("Color")},
        {5237, counted("Blue")},      {4227 + 909, counted("Shoe")},
        {5237 + 1809, counted("44")},
    };
    for (const auto& [offset, bytes] : expected) EXPECT_EQ(r.substr(offset, bytes.size()), bytes) << "offset " << offset;
    // Padding bytes and the bytes after a text stay zero.
    for (std::size_t pad : {807u, 967u, 1127u, 1287u, 1771u, 7247u, 4u, 25u}) EXPECT_EQ(r[pad], '\0') << pad;
    // The round trip has to give back an equal profile, every field included.
    EXPECT_EQ(decode_profile(r), p);
}

TEST(ProfileRecord, TextsAreCutToTheirFieldAndOversizedLengthsAreCapped) {
    Profile p = person(std::string(40, 'f'), std::string(60, 'l'));
    const std::string r = encode_profile(p);
    // The length byte is capped at 25: first names keep at most 25 bytes and last names 50.
    EXPECT_EQ(static_cast<unsigned char>(r[0]), 25);
    EXPECT_EQ(decode_profile(r).first_name, std::string(25, 'f'));
    EXPECT_EQ(decode_profile(r).last_name, std::string(50, 'l'));

    // A hostile record: every length byte 255, the text bytes 'x'.
    std::string hostile(kRecordSize, 'x');
    // These offsets are the length bytes of first, middle and last name, job description, the
    // first skill slot, the NOT IMPLEMENTED text, photograph and the last custom value. Each reads
    // back capped at its field's size, such as 25, 250 and 50 below.
    for (std::size_t at : {0u, 26u, 52u, 225u, 1784u, 3824u, 4025u, 7247u - 201u}) hostile[at] = '\xFF';
    const Profile h = decode_profile(hostile);
    EXPECT_EQ(h.first_name.size(), 25u);
    EXPECT_EQ(h.job_description.size(), 250u);
    EXPECT_EQ(h.skill_slots[0].size(), 50u);
    // A short buffer reads as zeros after its end.
    EXPECT_EQ(decode_profile(std::string_view(hostile).substr(0, 10)).first_name,
              std::string(9, 'x') + std::string(16, '\0'));
    EXPECT_EQ(decode_profile(std::string_view(hostile).substr(0, 10)).last_name, "");
}

TEST(ProfileRecord, PhoneTextFollowsTheFormatCode) {
    const std::array<std::string, 5> parts{"217", "555", "2000", "12", "free 1"};
    // Codes 1 to 4 build the text from the parts: 1 uses all of them with " x " before the
    // extension, 2 drops the area code, 3 drops the extension, and 4 drops both. Code 5 is the
    // free text of part 4. Any other code gives an empty string.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "(217)-555-2000 x 12"}, {2, "555-2000 x 12"}, {3, "(217)-555-2000"},
        {4, "555-2000"},            {5, "free 1"},        {0, ""},
        {6, ""},                    {-1, ""}};
    for (const auto& [code, text] : cases) EXPECT_EQ(phone_text({code, parts}), text) << code;
    // present() does not follow the text: code 5 with empty free text is absent even though other
    // parts are set, while code 0, whose text is empty, is present because a number part is set.
    EXPECT_FALSE((Phone{5, {"217", "", "2000", "", ""}}.present()));
    EXPECT_TRUE((Phone{0, {"", "555", "", "", ""}}.present()));
    EXPECT_TRUE((Phone{5, {"", "", "", "", "1"}}.present()));
}

TEST(ProfileRecord, SkillSlotsEndWithTheMarker) {
    Profile none = person("a", "b");
    // Even a profile with no skills stores the marker, in slot 0.
    EXPECT_EQ(none.skill_slots[0], "END LIST");
    EXPECT_TRUE(skills_of(none).empty());

    std::vector<std::string> many;
    for (int i = 0; i < 45; ++i) many.push_back("s" + std::to_string(i));
    Profile full = person("a", "b");
    set_skills(full, many);
    // There are 40 slots, so of 45 skills the first 39 are kept and the marker takes slot 39.
    EXPECT_EQ(full.skill_slots[38], "s38");
    EXPECT_EQ(full.skill_slots[39], "END LIST");
    EXPECT_EQ(skills_of(full).size(), 39u);

    // Readers skip empty slots before the marker and stop at the last slot
    // when the marker is missing.
    Profile odd;
    odd.skill_slots[1] = "x";
    odd.skill_slots[3] = "END LIST";
    odd.skill_slots[4] = "hidden";
    EXPECT_EQ(skills_of(odd), std::vector<std::string>{"x"});
    Profile unmarked;
    unmarked.skill_slots.fill("k");
    EXPECT_EQ(skills_of(unmarked).size(), 40u);
}

TEST_F(Database, MissingFileReadsAsNoRecords) {
    // With no MasterUser.dat every reader returns an empty result rather than failing. The custom
    // list still holds the placeholder passed in, and the skill list its leading blank entry.
    EXPECT_EQ(profile_count(files_), 0);
    EXPECT_EQ(read_profile(files_, 1), Profile{});
    const SearchPage page = search_page(files_, Profile{}, 0);
    EXPECT_EQ(page.total_matches, 0);
    EXPECT_EQ(page.pages, 0);
    EXPECT_EQ(page.current_page, 0);
    EXPECT_TRUE(page.hits.empty());
    EXPECT_TRUE(profile_names(files_).empty());
    EXPECT_EQ(custom_field_names(files_, "User Defined"), std::vector<std::string>{"User Defined"});
    EXPECT_EQ(skill_names(files_), std::vector<std::string>{""});
    EXPECT_EQ(skill_comments(files_, "x"), "");
}

TEST_F(Database, ReadProfileByNumber) {
    write_master({person("A", "1"), person("B", "2"), person("C", "3")});
    // A partial record at the end is not a record.
    std::string bytes = read_file(master());
    write_file(master(), bytes + std::string(100, 'z'));
    EXPECT_EQ(profile_count(files_), 3);
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1, "A"}, {3, "C"}, {0, ""}, {-1, ""}, {4, ""}, {5, "A"}, {999999, "A"}};
    for (const auto& [number, first] : cases) EXPECT_EQ(read_profile(files_, number).first_name, first) << number;
}

TEST_F(Database, AppendAndReplaceWriteWholeRecords) {
    append_profile(files_, person("A", "1"));
    append_profile(files_, person("B", "2"));
    // A torn tail is overwritten by the next append, keeping records aligned.
    write_file(master(), read_file(master()) + "torn");
    append_profile(files_, person("C", "3"));
    EXPECT_EQ(std::filesystem::file_size(master()), 3 * kRecordSize);
    // replace_profile counts from 0, so 1 is B. With three records, indexes 3 and -1 lie outside
    // and throw.
    replace_profile(files_, 1, person("Bee", "2"));
    EXPECT_EQ(firsts(read_file(master())), (std::vector<std::string>{"A", "Bee", "C"}));
    EXPECT_THROW(replace_profile(files_, 3, person("X", "")), std::out_of_range);
    EXPECT_THROW(replace_profile(files_, -1, person("X", "")), std::out_of_range);
}

TEST_F(Database, DeleteKeepsTwoPreviousGenerations) {
    write_master({person("A", ""), person("B", ""), person("C", ""), person("D", "")});
    const std::string original = read_file(master());
    // delete_profile counts from 0; the trailing comments show the file after each call.
    delete_profile(files_, 1); // A C D
    delete_profile(files_, 0); // C D
    const std::string before_last = read_file(master());
    delete_profile(files_, 1); // C
    EXPECT_EQ(firsts(read_file(master())), std::vector<std::string>{"C"});
    // Each delete shifts the backups: .001 holds the file before the latest delete and .002 the
    // one before that (A C D). The four-record original is no longer kept, and no temporary file
    // is left behind.
    EXPECT_EQ(read_file("Data/Profiles/DataBase/MasterUser.001"), before_last);
    EXPECT_EQ(firsts(read_file("Data/Profiles/DataBase/MasterUser.002")), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_FALSE(std::filesystem::exists("Data/Profiles/DataBase/MasterUser.tmp"));
    EXPECT_NE(original, before_last);
}

TEST_F(Database, CheckedDeleteRemovesOnlyTheRecordStillShown) {
    write_master({person("A", "a"), person("B", "b"), person("C", "c")});
    // read_record counts from 0 and returns the raw bytes, which serve as the record the caller
    // was shown.
    const std::string shown_b = read_record(files_, 1);
    // Another delete moved C to index 1: the kept index no longer names B.
    delete_profile(files_, 1);
    const std::string after_other = read_file(master());
    // The whole stored record is compared with the bytes given, so after the shift it no longer
    // matches and nothing is written.
    EXPECT_FALSE(delete_profile_if_unchanged(files_, 1, shown_b));
    EXPECT_EQ(read_file(master()), after_other);
    // Outside the file, and without a file, nothing is deleted either.
    EXPECT_FALSE(delete_profile_if_unchanged(files_, 2, shown_b));
    EXPECT_FALSE(delete_profile_if_unchanged(files_, -1, shown_b));
    const std::string shown_c = read_record(files_, 1);
    // A matching record is deleted, and the file as it was before becomes .001, as with an
    // unchecked delete.
    EXPECT_TRUE(delete_profile_if_unchanged(files_, 1, shown_c));
    EXPECT_EQ(firsts(read_file(master())), std::vector<std::string>{"A"});
    EXPECT_EQ(read_file("Data/Profiles/DataBase/MasterUser.001"), after_other);
    std::filesystem::remove(master());
    EXPECT_FALSE(delete_profile_if_unchanged(files_, 0, shown_c));
}

TEST_F(Database, FailedDeleteLeavesTheFileWhole) {
    write_master({person("A", ""), person("B", "")});
    const std::string original = read_file(master());
    // The working copy cannot be put in place: a folder holds its name.
    std::filesystem::create_directories("Data/Profiles/DataBase/MasterUser.001/blocker");
    // The failure surfaces as EInOutError and leaves the master byte for byte as it was.
    EXPECT_THROW(delete_profile(files_, 0), EInOutError);
    EXPECT_EQ(read_file(master()), original);
}

TEST_F(Database, ReplaceOnlyWhenTheRecordIsStillTheOneLoaded) {
    write_master({person("A", "1"), person("B", "2"), person("C", "3")});
    // Index 1 holds B, byte-equal to a fresh encoding of B. 3 and -1 lie outside the file and give
    // an empty string.
    const std::string loaded = read_record(files_, 1);
    EXPECT_EQ(loaded, encode_profile(person("B", "2")));
    EXPECT_EQ(read_record(files_, 3), "");
    EXPECT_EQ(read_record(files_, -1), "");

    EXPECT_TRUE(replace_profile_if_unchanged(files_, 1, loaded, person("Bee", "2")));
    EXPECT_EQ(firsts(read_file(master())), (std::vector<std::string>{"A", "Bee", "C"}));
    // The record is no longer the one loaded: nothing is written.
    const std::string now = read_file(master());
    EXPECT_FALSE(replace_profile_if_unchanged(files_, 1, loaded, person("X", "")));
    EXPECT_EQ(read_file(master()), now);
    // Records moved down by a delete: index 1 names another employee.
    delete_profile(files_, 0);
    const std::string after_delete = read_file(master());
    // After the delete, index 1 holds C and index 2 lies past the end, so neither matches. Empty
    // expected bytes match nothing either.
    EXPECT_FALSE(replace_profile_if_unchanged(files_, 1, encode_profile(person("Bee", "2")), person("X", "")));
    EXPECT_FALSE(replace_profile_if_unchanged(files_, 2, encode_profile(person("C", "3")), person("X", "")));
    EXPECT_FALSE(replace_profile_if_unchanged(files_, 0, "", person("X", "")));
    EXPECT_EQ(read_file(master()), after_delete);
    std::filesystem::remove(master());
    // With no master file nothing matches, and the call does not create one.
    EXPECT_FALSE(replace_profile_if_unchanged(files_, 0, encode_profile(person("Bee", "2")), person("X", "")));
    EXPECT_FALSE(std::filesystem::exists(master()));
}

TEST_F(Database, PhotographsImportedAtOnceTakeDistinctNames) {
    // Four processes of two threads each import five photographs at the same time.
    const int failed = vv::test::run_in_processes(4, 2, [&](int process, int thread) {
        for (int i = 0; i < 5; ++i) {
            const std::string bytes = std::to_string(process) + "/" + std::to_string(thread) + "/" + std::to_string(i);
            const std::string path = import_photo(files_, i % 2 ? "a.gif" : "a.jpg", bytes);
            if (read_file(platform::native_path(path)) != bytes) throw std::runtime_error("overwritten: " + path);
        }
    });
    EXPECT_EQ(failed, 0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("Data/Server/SvrRoot/Images/Profiles"))
        names.insert(entry.path().filename().string());
    // The folder starts empty, so the 40 names are exactly User0 to User39, each with one
    // extension. Odd i imports a.gif, stored as .GIF.
    EXPECT_EQ(names.size(), 40u);
    for (int n = 0; n < 40; ++n) {
        const std::string stem = "User" + std::to_string(n);
        EXPECT_EQ(names.count(stem + ".JPG") + names.count(stem + ".GIF"), 1u) << n;
    }
}

// Works on a copy, so the caller's profile stays unchanged.
Profile with(Profile p, void (*change)(Profile&)) {
    change(p);
    return p;
}

TEST(Search, MatchingRule) {
    Profile ann = person("Ann", "Lee");
    ann.company = "Acme Tools";
    ann.city = "Springfield";
    ann.custom_names[0] = "Shoe";
    ann.custom_values[0] = "44";
    ann.custom_names[2] = "color";
    ann.custom_values[2] = "Blue";
    set_skills(ann, {"Arc Welding", "", "Spanish"});
    // set_skills put the marker in slot 3 after three entries, so slot 5 is never searched, and
    // the empty second entry matches nothing.
    ann.skill_slots[5] = "Hidden after marker";

    Profile red = person("Red", "Row");
    red.custom_names[0] = "Color";
    red.custom_values[0] = "Red";
    red.custom_names[1] = "Mood";
    red.custom_values[1] = "blue";

    struct Case {
        const char* what;
        Profile criteria;
        bool ann, red;
    };
    // Captureless lambdas convert to the plain function pointer that with() takes.
    auto crit = [](void (*f)(Profile&)) { return with(Profile{}, f); };
    // The rules: empty criteria fields are ignored, and a set field must be contained in the
    // profile's field in any case. A custom name must equal, in any case, a name in any slot, and
    // the value is then searched only in that slot. A value without a name is ignored. Skills
    // match by part only before the marker. Middle name, email and zip never filter.
    const std::vector<Case> cases = {
        {"empty criteria", Profile{}, true, true},
        {"first name part, any case", crit([](Profile& c) { c.first_name = "aN"; }), true, false},
        {"two fields", crit([](Profile& c) { c.first_name = "ann"; c.company = "TOOL"; }), true, false},
        {"field missing the text", crit([](Profile& c) { c.city = "Shelby"; }), false, false},
        {"filter on an empty field", crit([](Profile& c) { c.country = "x"; }), false, false},
        {"custom name and value", crit([](Profile& c) { c.custom_names[0] = "Color"; c.custom_values[0] = "blu"; }), true, false},
        {"custom name only", crit([](Profile& c) { c.custom_names[0] = "COLOR"; }), true, true},
        {"custom name is compared whole", crit([](Profile& c) { c.custom_names[0] = "Col"; }), false, false},
        {"custom value without name", crit([](Profile& c) { c.custom_values[0] = "zzz"; }), true, true},
        {"skill before the marker", crit([](Profile& c) { c.skill_slots[0] = "span"; }), true, false},
        {"skill after the marker", crit([](Profile& c) { c.skill_slots[0] = "hidden"; }), false, false},
        {"ignored fields", crit([](Profile& c) { c.middle_name = "x"; c.email = "y"; c.zip_code = "z"; }), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile_matches(ann, c.criteria), c.ann) << c.what;
        EXPECT_EQ(profile_matches(red, c.criteria), c.red) << c.what;
    }
}

TEST_F(Database, PagedSearch) {
    // 40 records; the 30 whose company holds "Acme" match (records 1..30 are
    // interleaved with others).
    std::vector<Profile> ps;
    // i % 4 == 0 puts records 4, 8, … 40 in Other, leaving 30 Acme records whose file numbers are
    // collected in acme_numbers.
    std::vector<std::int64_t> acme_numbers;
    for (int i = 1; i <= 40; ++i) {
        Profile p = person("P" + std::to_string(i), "");
        p.company = (i % 4 == 0) ? "Other" : "Acme";
        if (p.company == "Acme") acme_numbers.push_back(i);
        ps.push_back(p);
    }
    write_master(ps);
    Profile acme;
    acme.company = "acme";

    struct Case {
        std::int64_t start;
        std::int64_t current_page, first_hit, hits;
    };
    // 30 matches: pages 2.
    const std::vector<Case> cases = {
        {0, 1, acme_numbers[0], 25},   {25, 2, acme_numbers[25], 5}, {24, 1, acme_numbers[24], 6},
        {29, 2, acme_numbers[29], 1},  {30, 2, 0, 0},
        // More to skip than there are matches: the first matches, the page number by the formula.
        {31, 2, acme_numbers[0], 25},  {999, 40, acme_numbers[0], 25}};
    for (const Case& c : cases) {
        const SearchPage page = search_page(files_, acme, c.start);
        EXPECT_EQ(page.total_matches, 30) << c.start;
        EXPECT_EQ(page.total_records, 40);
        EXPECT_EQ(page.pages, 2);
        EXPECT_EQ(page.current_page, c.current_page) << c.start;
        EXPECT_EQ(page.on_page, c.hits) << c.start;
        ASSERT_EQ(static_cast<std::int64_t>(page.hits.size()), c.hits) << c.start;
        if (c.hits > 0) {
            EXPECT_EQ(page.hits[0].number, c.first_hit) << c.start;
            EXPECT_EQ(page.hits[0].profile.first_name, "P" + std::to_string(c.first_hit));
        }
    }
    // Empty criteria match all 40 records, which fill 2 pages.
    const SearchPage all = search_page(files_, Profile{}, 0);
    EXPECT_EQ(all.total_matches, all.total_records);
    EXPECT_EQ(all.pages, 2);
}

TEST_F(Database, TwentySixMatchesMakeTwoPages) {
    // 26 / 25 rounded up gives 2 pages, and skipping 25 leaves record 26 alone on page 2.
    write_master(std::vector<Profile>(26, person("Same", "")));
    const SearchPage page = search_page(files_, Profile{}, 25);
    EXPECT_EQ(page.pages, 2);
    EXPECT_EQ(page.current_page, 2);
    ASSERT_EQ(page.hits.size(), 1u);
    EXPECT_EQ(page.hits[0].number, 26);
}

TEST_F(Database, Lists) {
    Profile a = person("Ann", "Lee");
    a.email = "ann@x";
    a.custom_names[1] = "Color";
    a.custom_names[4] = "Shoe";
    Profile b = person("", "");
    b.custom_names[0] = "COLOR";
    b.custom_names[2] = "Pet";
    write_master({a, b});
    // First and last name are joined by one space, so a nameless profile lists as " ".
    EXPECT_EQ(profile_names(files_), (std::vector<std::string>{"Ann Lee", " "}));
    EXPECT_EQ(profile_emails(files_), (std::vector<std::string>{"ann@x", ""}));
    // The placeholder comes first even when empty. Then each custom name appears once, in record
    // and then slot order; COLOR is dropped as a case variant of Color.
    EXPECT_EQ(custom_field_names(files_, "User Defined"),
              (std::vector<std::string>{"User Defined", "Color", "Shoe", "Pet"}));
    EXPECT_EQ(custom_field_names(files_, ""), (std::vector<std::string>{"", "Color", "Shoe", "Pet"}));
}

TEST_F(Database, SkillFile) {
    const std::string skills = "SKILL:Welding\r\nCertified MIG\r\nand TIG\r\nSKILL:Spanish\r\nSKILL:Weld\r\nshort\r\n";
    write_file("Data/Profiles/DataBase/Skills.dat", skills);
    // A blank entry leads the names.
    EXPECT_EQ(skill_names(files_), (std::vector<std::string>{"", "Welding", "Spanish", "Weld"}));
    // Each comment line comes back followed by "\n\r". A skill with no lines gives "".
    EXPECT_EQ(skill_comments(files_, "Welding"), "Certified MIG\n\rand TIG\n\r");
    EXPECT_EQ(skill_comments(files_, "Spanish"), "");
    // The header is looked for as a part of the line: "Weld" finds Welding first.
    EXPECT_EQ(skill_comments(files_, "Weld"), "Certified MIG\n\rand TIG\n\r");
    EXPECT_EQ(skill_comments(files_, "Cooking"), "");

    // Only the SKILL:Weld block and its line "short" are removed; Welding stays.
    remove_skill(files_, "Weld"); // exact header only
    EXPECT_EQ(read_file("Data/Profiles/DataBase/Skills.dat"),
              "SKILL:Welding\r\nCertified MIG\r\nand TIG\r\nSKILL:Spanish\r\n");
    // Storing an existing skill removes its block and appends it at the end, with the comment
    // split at CRLF into lines.
    store_skill(files_, "Welding", "Arc\r\nGas");
    EXPECT_EQ(read_file("Data/Profiles/DataBase/Skills.dat"), "SKILL:Spanish\r\nSKILL:Welding\r\nArc\r\nGas\r\n");
    const auto all = read_skills(files_);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].comments, (std::vector<std::string>{"Arc", "Gas"}));

    std::filesystem::remove("Data/Profiles/DataBase/Skills.dat");
    // Removing from a missing file does not create it. Storing into a missing file creates it, and
    // an empty comment gives one empty line.
    remove_skill(files_, "x");
    EXPECT_FALSE(std::filesystem::exists("Data/Profiles/DataBase/Skills.dat"));
    store_skill(files_, "Cooking", "");
    EXPECT_EQ(read_file("Data/Profiles/DataBase/Skills.dat"), "SKILL:Cooking\r\n\r\n");
}

TEST_F(Database, PhotographNames) {
    const std::string folder = "Data/Server/SvrRoot/Images/Profiles/";
    // Returns a backslash path without extension, using the lowest free number whatever extension
    // the other files have: with 0, 1 and 3 taken, the next name is User2.
    EXPECT_EQ(next_photo_name(files_), "Data\\Server\\SvrRoot\\Images\\Profiles\\User0");
    write_file(folder + "User0.JPG", "j");
    write_file(folder + "User1.GIF", "g");
    write_file(folder + "User3.JPG", "j");
    EXPECT_EQ(next_photo_name(files_), "Data\\Server\\SvrRoot\\Images\\Profiles\\User2");
    // ".GIF" for a gif name in any case and ".JPG" for anything else. "me.gif.jpeg" still yields
    // .GIF, so the check is not limited to the last extension.
    EXPECT_EQ(photo_extension("C:\\pics\\Me.GIF"), ".GIF");
    EXPECT_EQ(photo_extension("me.gif.jpeg"), ".GIF");
    EXPECT_EQ(photo_extension("me.png"), ".JPG");
}

} // namespace
} // namespace vv::directory
