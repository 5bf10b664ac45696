// The resource store against real files in a temporary install root (the
// console's base: paths start at the current folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"
#include "platform/io_error.h"
#include "resources/resource_store.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv;
using namespace vv::resources;

namespace {

// Unset time parts default to zero, so at(2003, 7, 4) is midnight at the start of that day.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::from_fields({y, mo, d, h, mi, s, ms});
}

// Every test gets a new temporary root holding the two resource data folders, and the current
// folder is switched into it. TearDown switches back.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        fs::create_directories(root_ / "Data/Resources/DataBase");
        fs::create_directories(root_ / "Data/Resources/MonthlyData");
        fs::current_path(root_.path());
    }
    void TearDown() override { fs::current_path(old_cwd_); }

    // These are the raw bytes of the resource list file, for checking the fixed record layout
    // directly.
    std::string list_bytes() const { return test::read_file(root_ / "Data/Resources/DataBase/ResourceMaster.dat"); }
    // A month file's path by its stored name, for example "rRoom 1_y2003_m7" for Room 1 in July
    // 2003.
    std::string monthly(const std::string& name) const { return root_ / ("Data/Resources/MonthlyData/" + name); }

    test::TempDir root_;
    fs::path old_cwd_;
    ResourceStore store_{Base::Console};
};

// Every room shares one type and pair of picture paths. Only the name and description vary between
// rooms.
Resource room(const std::string& name, const std::string& description = "") {
    return Resource{"Meeting Room", name, "resource0.BMP", "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif",
                    description};
}

} // namespace

// Three records take 3927 bytes, so each is 1309 bytes. The second record starts at 1309, and its
// name length byte at 1410 is 101 bytes in: one type length byte, then 100 type bytes.
TEST_F(StoreTest, RecordLayoutIsFixedAndReadsBack) {
    ASSERT_TRUE(store_.save_resource(room("Room 1", "Big\r\nwindows")));
    ASSERT_TRUE(store_.save_resource(Resource{"Company Car", "Car", "", "", ""}));
    ASSERT_TRUE(store_.save_resource(room("Room 10", std::string(300, 'd'))));

    const std::string bytes = list_bytes();
    ASSERT_EQ(bytes.size(), 3927u);
    // The second record's name field: length byte, then the name.
    EXPECT_EQ(bytes[1410], 3);
    EXPECT_EQ(bytes.substr(1411, 3), "Car");
    // Type field of the first record and its unused bytes.
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes.substr(1, 12), "Meeting Room");
    // Bytes past a field's length are written as zeros.
    EXPECT_EQ(bytes[13], '\0');
    // Reserved fields are written empty.
    for (std::size_t offset : {805u, 1006u, 1107u, 1208u}) EXPECT_EQ(bytes[offset], 0) << offset;

    const auto list = store_.list_resources();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], room("Room 1", "Big\r\nwindows"));
    // A 300-character description reads back as 249 characters, the most its field holds.
    EXPECT_EQ(list[2].description, std::string(249, 'd'));
    EXPECT_EQ(store_.resource_names(), (std::vector<std::string>{"Room 1", "Car", "Room 10"}));
    ASSERT_TRUE(store_.find_resource("Car"));
    EXPECT_EQ(store_.find_resource("Car")->type, "Company Car");
    // Names are compared byte for byte, so case matters when finding a resource.
    EXPECT_FALSE(store_.find_resource("car")); // names compare byte for byte
}

// Capacities seen on reading back: type 100, name 100, console picture 150, web picture 200.
// Longer text is cut to fit.
TEST_F(StoreTest, LongFieldsAreCutToTheirCapacity) {
    Resource r{std::string(150, 't'), std::string(120, 'n'), std::string(200, 'c'), std::string(260, 'w'), "x"};
    store_.save_resource(r);
    const auto back = store_.list_resources().at(0);
    EXPECT_EQ(back.type.size(), 100u);
    EXPECT_EQ(back.name.size(), 100u);
    EXPECT_EQ(back.console_picture.size(), 150u);
    EXPECT_EQ(back.web_picture.size(), 200u);
}

TEST_F(StoreTest, SavingAnExistingNameAsksAndKeepsTheBackup) {
    store_.save_resource(room("Room 1", "first"));
    store_.save_resource(room("Room 2"));
    const std::string before = list_bytes();

    std::vector<std::pair<std::string, std::string>> asked;
    // answer(yes) returns a callback that records every question and caption it is shown, then
    // gives `yes` as the user's reply.
    auto answer = [&](bool yes) {
        return [&asked, yes](const std::string& text, const std::string& caption) {
            asked.emplace_back(text, caption);
            return yes;
        };
    };

    // Answered "no": nothing changes, but the backup still rotates.
    EXPECT_FALSE(store_.save_resource(room("Room 1", "second"), answer(false)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "\r\nA resource with the same name already exists, overwrite? ");
    EXPECT_EQ(asked[0].second, "Overwrite?");
    EXPECT_EQ(list_bytes(), before);
    // The refused save still rotates the backup. Since the list did not change, the backup equals
    // the list as it was.
    EXPECT_EQ(test::read_file(root_ / "Data/Resources/DataBase/ResourceMaster.001"), before);

    // Answered "yes": replaced in its place.
    EXPECT_TRUE(store_.save_resource(room("Room 1", "third"), answer(true)));
    EXPECT_EQ(store_.list_resources().at(0).description, "third");
    // The backup made before this save is again the unchanged list, so it still equals `before`.
    EXPECT_EQ(test::read_file(root_ / "Data/Resources/DataBase/ResourceMaster.001"), before);

    // Not asked (an edit): replaced silently.
    EXPECT_TRUE(store_.save_resource(room("Room 1", "fourth")));
    // With no callback given, the store asks nothing. The count stays at the two questions asked
    // above.
    EXPECT_EQ(asked.size(), 2u);
    const auto list = store_.list_resources();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].description, "fourth");
    EXPECT_EQ(list[1].name, "Room 2");
    // No temporary list file is left behind after the replace.
    EXPECT_FALSE(test::exists(root_ / "Data/Resources/DataBase/ResourceMaster.tmp"));
}

TEST_F(StoreTest, DeleteKeepsOrderAndBookings) {
    for (auto name : {"A", "B", "C"}) store_.save_resource(room(name));
    const std::string backup = test::read_file(root_ / "Data/Resources/DataBase/ResourceMaster.001");
    store_.add_booking("B", "Ann", "", at(2003, 7, 1, 9), at(2003, 7, 1, 10));

    store_.delete_resource("B");
    EXPECT_EQ(store_.resource_names(), (std::vector<std::string>{"A", "C"}));
    // Deleting a resource leaves ResourceMaster.001 exactly as it was before the delete.
    EXPECT_EQ(test::read_file(root_ / "Data/Resources/DataBase/ResourceMaster.001"), backup);
    // The deleted resource's month file stays. Saving a resource of the same name again finds its
    // booking.
    EXPECT_TRUE(test::exists(monthly("rB_y2003_m7")));
    store_.save_resource(room("B"));
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("B", 2003, 7)).size(), 1u);
}

TEST_F(StoreTest, MissingAndTruncatedListFiles) {
    EXPECT_TRUE(store_.list_resources().empty());
    // Deleting from a missing list writes an empty list file.
    store_.delete_resource("nothing"); // creates an empty list
    EXPECT_EQ(list_bytes(), "");

    // Two whole records and a torn third; a length byte beyond its capacity.
    std::string bytes = encode_resource(room("One")) + encode_resource(room("Two")) + std::string(500, 'x');
    // Byte 101 is the first record's name length byte. A value of 255, beyond the 100-byte
    // capacity, reads back as a 100-character name, and the 500-byte torn tail is dropped.
    bytes[101] = static_cast<char>(255);
    test::write_file(root_ / "Data/Resources/DataBase/ResourceMaster.dat", bytes);
    const auto list = store_.list_resources();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name.size(), 100u);
    EXPECT_EQ(list[1].name, "Two");
}

// A booking lives only in the file of its start month, even when it ends in the next month.
TEST_F(StoreTest, BookingFilesAreNamedByResourceAndStartMonth) {
    // A booking from 20:00 on 31 March to 09:00 on 1 April lives in March.
    store_.add_booking("Room 1", "Ann", "Board\r\nmeeting", at(2003, 3, 31, 20), at(2003, 4, 1, 9));
    EXPECT_TRUE(test::exists(monthly("rRoom 1_y2003_m3")));
    EXPECT_FALSE(test::exists(monthly("rRoom 1_y2003_m4")));

    const auto items = store_.load_bookings(store_.booking_file_path("Room 1", 2003, 3));
    ASSERT_EQ(items.size(), 1u);
    // The stored text holds the type, resource, name and notes fields, each tag preceded by the
    // 0xA1 mark. The multi-line notes are kept as they are.
    EXPECT_EQ(items[0].text, "\xA1type\xA1resource1\xA1name\xA1"
                             "Ann\xA1notes\xA1"
                             "Board\r\nmeeting");
    EXPECT_EQ(booking_name(items[0].text), "Ann");
    EXPECT_EQ(booking_notes(items[0].text), "Board\r\nmeeting");
    EXPECT_EQ(items[0].start, at(2003, 3, 31, 20));
    EXPECT_EQ(items[0].colour, 0x80000005u);
}

TEST_F(StoreTest, NamesThatAreNotFileNamesStayInTheBookingFolder) {
    // None of these names can be used directly as a file name, yet each must still get exactly one
    // July 2003 file that loads back.
    for (const std::string name : {"Room 1/2", "..", "a\\b", "100%"}) {
        SCOPED_TRACE(name);
        store_.add_booking(name, "Ann", "", at(2003, 7, 4, 9), at(2003, 7, 4, 10));
        const auto files = store_.booking_files(name);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].year, 2003);
        EXPECT_EQ(files[0].month, 7);
        EXPECT_EQ(store_.load_bookings(files[0].path).size(), 1u);
    }
    // Nothing but plain files appeared, all inside the booking folder.
    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
        const auto name = entry.path().filename();
        if (entry.is_directory()) {
            EXPECT_TRUE(name == "Data" || name == "Resources" || name == "DataBase" || name == "MonthlyData")
                << entry.path();
        }
    }
    // A slash in the name is written as %2F in the month file's name.
    EXPECT_TRUE(test::exists(monthly("rRoom 1%2F2_y2003_m7")));
}

TEST_F(StoreTest, BookingFilesOfOneResourceOnly) {
    store_.add_booking("Room 1", "a", "", at(2003, 8, 1, 9), at(2003, 8, 1, 10));
    store_.add_booking("Room 1", "b", "", at(2003, 7, 1, 9), at(2003, 7, 1, 10));
    store_.add_booking("Room 1", "c", "", at(2002, 12, 1, 9), at(2002, 12, 1, 10));
    store_.add_booking("Room 10", "d", "", at(2003, 7, 1, 9), at(2003, 7, 1, 10));
    // Files whose month part is not a number, or is 13, are ignored by booking_files.
    test::write_file(monthly("rRoom 1_y2003_mx"), "stray");
    test::write_file(monthly("rRoom 1_y2003_m13"), "stray");

    const auto files = store_.booking_files("Room 1");
    ASSERT_EQ(files.size(), 3u);
    // Files come back sorted by year and then month, not in the order the bookings were added.
    EXPECT_EQ(std::make_pair(files[0].year, files[0].month), std::make_pair(2002, 12));
    EXPECT_EQ(std::make_pair(files[1].year, files[1].month), std::make_pair(2003, 7));
    EXPECT_EQ(std::make_pair(files[2].year, files[2].month), std::make_pair(2003, 8));
    EXPECT_EQ(store_.booking_files("Room 10").size(), 1u);
    // "Room" does not match the files of "Room 1", because a name matches only as a whole.
    EXPECT_TRUE(store_.booking_files("Room").empty());
}

TEST_F(StoreTest, BookedNowToTheSecond) {
    store_.add_booking("Room 1", "Ann", "", at(2003, 7, 4, 10), at(2003, 7, 4, 11));
    // A booking lies in the file of its start month: this one, from 30
    // November to 5 January, is read from November's file in December and January.
    store_.add_booking("Room 1", "Ann", "", at(2003, 11, 30, 9), at(2004, 1, 5, 17));
    struct Case {
        DateTime now;
        bool booked;
    } cases[] = {
        {at(2003, 7, 4, 9, 59, 59, 999), false}, {at(2003, 7, 4, 10), true},
        {at(2003, 7, 4, 11, 0, 0, 900), true},   {at(2003, 7, 4, 11, 0, 1), false},
        {at(2003, 8, 4, 10, 30), false},         {at(2003, 11, 30, 8), false},
        {at(2003, 11, 30, 9), true},             {at(2003, 12, 15, 12), true},
        {at(2004, 1, 5, 17), true},              {at(2004, 1, 5, 17, 0, 1), false},
    };
    // The start counts as booked from its first moment, and the end counts through its whole
    // second. For example, 11:00:00.900 is booked and 11:00:01 is free, and the November booking
    // is found on 15 December and on 5 January.
    for (const auto& c : cases) EXPECT_EQ(store_.booked_now("Room 1", c.now), c.booked) << c.now.days;
    EXPECT_FALSE(store_.booked_now("Room 2", at(2003, 7, 4, 10, 30)));
    // A new December booking is refused by the booking stored in November's file.
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 12, 24, 9), at(2003, 12, 24, 10)),
              BookingOutcome::Conflict);
}

// Only the files that can meet a period are read: a damaged file from long
// ago, or from after the period, is not in the way; a damaged one that can
// meet it refuses the booking and names its month.
TEST_F(StoreTest, DamagedBookingFilesOnlyCountWhereTheyCanMeetThePeriod) {
    test::write_file(monthly("rRoom 1_y2001_m2"), std::string("\x05\x00", 2)); // cut short
    test::write_file(monthly("rRoom 1_y2003_m9"), std::string("\x05\x00", 2));
    // Damaged files from February 2001 and September 2003 do not stop a July booking or a July
    // state check.
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 7, 4, 9), at(2003, 7, 4, 10)),
              BookingOutcome::Stored);
    EXPECT_FALSE(store_.booked_now("Room 1", at(2003, 7, 4, 11)));
    // Only the July file now meets 4 July to 1 August. Neither damaged file is among the files
    // meeting that period.
    EXPECT_EQ(store_.booking_files_meeting("Room 1", at(2003, 7, 4), at(2003, 8, 1)).size(), 1u);

    test::write_file(monthly("rRoom 1_y2003_m6"), std::string("\x05\x00", 2));
    // Once a damaged June file exists, both the booking check and the current-state check must
    // throw an EInOutError whose message names "June 2003".
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 7, 5, 9), at(2003, 7, 5, 10)); },
             [&] { store_.booked_now("Room 1", at(2003, 7, 4, 11)); }}) {
        try {
            call();
            ADD_FAILURE() << "a damaged June file was not noticed";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find("June 2003"), std::string::npos) << e.what();
        }
    }
    // The refused booking wrote nothing, so July still holds its single booking.
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 7)).size(), 1u);
}

// A form sent twice offers the same booking twice: it is stored once and both
// sends are told it is stored. Another person's booking of that time, or the
// same person's with other notes, still conflicts.
TEST_F(StoreTest, TheSameBookingOfferedAgainIsStoredOnce) {
    // Sending the same name, notes and period again reports Stored without adding a second copy. A
    // different name or different notes conflicts.
    const DateTime s = at(2003, 7, 4, 9), e = at(2003, 7, 5, 10);
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Ann", "Board\r\nmeeting", s, e), BookingOutcome::Stored);
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Ann", "Board\r\nmeeting", s, e), BookingOutcome::Stored);
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "Board\r\nmeeting", s, e), BookingOutcome::Conflict);
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Ann", "Other", s, e), BookingOutcome::Conflict);
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 7)).size(), 1u);
}

// Periods conflict only when they overlap by at least a second. Sharing an end point, or
// overlapping by milliseconds only, counts as free.
TEST(ConflictRule, TouchingPeriodsAreFree) {
    const DateTime S = at(2003, 7, 4, 10), E = at(2003, 7, 4, 11);
    struct Case {
        DateTime s, e;
        bool conflict;
    } cases[] = {
        {at(2003, 7, 4, 9), at(2003, 7, 4, 10), false},         // ends when it starts
        {at(2003, 7, 4, 11), at(2003, 7, 4, 12), false},        // starts when it ends
        {at(2003, 7, 4, 9), at(2003, 7, 4, 10, 0, 0, 500), false}, // milliseconds ignored
        {at(2003, 7, 4, 9), at(2003, 7, 4, 10, 0, 1), true},
        {at(2003, 7, 4, 10, 30), at(2003, 7, 4, 10, 45), true}, // inside
        {at(2003, 7, 4, 9), at(2003, 7, 4, 12), true},          // around
        {at(2003, 7, 4, 10, 59), at(2003, 7, 4, 12), true},
        {S, E, true},
    };
    for (const auto& c : cases) EXPECT_EQ(periods_conflict(c.s, c.e, S, E), c.conflict) << c.s.days << " " << c.e.days;
}

// The March booking reaches into April, so April requests are checked against March's file. The
// conflicting April request creates no April file.
TEST_F(StoreTest, AddIfFreeChecksEveryMonthOfTheResource) {
    // Stored in March, running into April.
    store_.add_booking("Room 1", "Ann", "", at(2003, 3, 31, 20), at(2003, 4, 1, 9));
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 4, 1, 8), at(2003, 4, 1, 10)),
              BookingOutcome::Conflict);
    EXPECT_FALSE(test::exists(monthly("rRoom 1_y2003_m4")));
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 3, 31, 19), at(2003, 3, 31, 21)),
              BookingOutcome::Conflict);
    // Starting at 09:00, exactly when the March booking ends, is free. It is stored in April's
    // file, and the 18:00–20:00 booking ending at 20:00 goes into March.
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Bob", "", at(2003, 4, 1, 9), at(2003, 4, 1, 10)),
              BookingOutcome::Stored);
    EXPECT_EQ(store_.add_booking_if_free("Room 1", "Cy", "", at(2003, 3, 31, 18), at(2003, 3, 31, 20)),
              BookingOutcome::Stored);
    // Another resource is not in the way.
    EXPECT_EQ(store_.add_booking_if_free("Room 10", "Dee", "", at(2003, 3, 31, 20), at(2003, 4, 1, 9)),
              BookingOutcome::Stored);
    // March then holds Ann and Cy and April holds Bob. Room 10's booking is kept in its own files.
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 3)).size(), 2u);
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 4)).size(), 1u);
}

TEST_F(StoreTest, BookingTextCannotHoldTheTagMark) {
    // The 0xA1 tag mark inside a name or notes is replaced by '!', so the field layout cannot be
    // broken by user text.
    EXPECT_EQ(booking_text("A\xA1x", "n\xA1"), "\xA1type\xA1resource1\xA1name\xA1"
                                               "A!x\xA1notes\xA1n!");
    // An invalid period throws before any month file is written. This is checked by the absence of
    // the file its start month would name.
    EXPECT_THROW(store_.add_booking("R", "a", "", DateTime{-1.0}, at(2003, 1, 1)), std::invalid_argument);
    EXPECT_FALSE(test::exists(monthly("rR_y1899_m12")));
}

namespace {

// The booking of `name` at `index` of the file of (year, month), as the
// console would show it.
ShownBooking shown(const ResourceStore& store, const std::string& name, int year, int month, std::size_t index) {
    // This holds the stored booking together with its index, year and month, as the console shows
    // it. Later edits use this to find the same booking on disk again.
    return ShownBooking{store.load_bookings(store.booking_file_path(name, year, month)).at(index), index, year, month};
}

} // namespace

TEST_F(StoreTest, MovesAreRefusedOntoAnotherBookingOfAnyMonth) {
    store_.add_booking("Room 1", "Ann", "", at(2003, 7, 4, 10), at(2003, 7, 4, 11));
    store_.add_booking("Room 1", "Bob", "", at(2003, 7, 4, 11), at(2003, 7, 4, 12));
    store_.add_booking("Room 1", "Cy", "", at(2003, 7, 31, 20), at(2003, 8, 1, 9));
    store_.add_booking("Room 1", "Dee", "", at(2003, 8, 2, 9), at(2003, 8, 2, 10));
    const std::string july = store_.booking_file_path("Room 1", 2003, 7);
    const std::string july_bytes = test::read_file(monthly("rRoom 1_y2003_m7"));

    // `ann` is held as it was read here. Later calls use this snapshot, even after the file
    // changes.
    const ShownBooking ann = shown(store_, "Room 1", 2003, 7, 0);
    EXPECT_EQ(store_.move_booking_if_free("Room 1", ann, at(2003, 7, 4, 10, 30), at(2003, 7, 4, 11, 30)),
              BookingChange::Conflict);
    // Onto a booking stored in the next month's file.
    EXPECT_EQ(store_.move_booking_if_free("Room 1", ann, at(2003, 8, 2, 9, 30), at(2003, 8, 2, 11)),
              BookingChange::Conflict);
    // Both refused moves, including the one onto a booking in August's file, leave July's file
    // byte for byte unchanged.
    EXPECT_EQ(test::read_file(monthly("rRoom 1_y2003_m7")), july_bytes);

    // A resize over its own old period, touching its neighbour, is free.
    EXPECT_EQ(store_.move_booking_if_free("Room 1", ann, at(2003, 7, 4, 9), at(2003, 7, 4, 11)), BookingChange::Done);
    auto items = store_.load_bookings(july);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(booking_name(items[0].text), "Ann");
    EXPECT_EQ(items[0].start, at(2003, 7, 4, 9));
    EXPECT_EQ(items[0].end, at(2003, 7, 4, 11));

    // The booking as it was shown is gone from the file now.
    EXPECT_EQ(store_.move_booking_if_free("Room 1", ann, at(2003, 7, 5, 9), at(2003, 7, 5, 10)), BookingChange::Gone);

    // Moved into August, it is stored in August's file (where readers look).
    const ShownBooking bob = shown(store_, "Room 1", 2003, 7, 1);
    // Moving Bob to August takes him out of July's file and appends him to August's, after Dee.
    EXPECT_EQ(store_.move_booking_if_free("Room 1", bob, at(2003, 8, 3, 9), at(2003, 8, 3, 10)), BookingChange::Done);
    EXPECT_EQ(store_.load_bookings(july).size(), 2u);
    items = store_.load_bookings(store_.booking_file_path("Room 1", 2003, 8));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(booking_name(items[1].text), "Bob");
    EXPECT_EQ(items[1].start, at(2003, 8, 3, 9));
}

TEST_F(StoreTest, EditAndDeleteFindTheShownBookingOnDisk) {
    store_.add_booking("Room 1", "Ann", "", at(2003, 7, 4, 10), at(2003, 7, 4, 11));
    store_.add_booking("Room 1", "Bob", "", at(2003, 7, 4, 12), at(2003, 7, 4, 13));
    const ShownBooking bob = shown(store_, "Room 1", 2003, 7, 1);
    // Meanwhile the first booking is removed elsewhere: Bob is now item 0.
    EXPECT_EQ(store_.remove_booking("Room 1", shown(store_, "Room 1", 2003, 7, 0)), BookingChange::Done);
    store_.add_booking("Room 1", "Cy", "", at(2003, 7, 5, 9), at(2003, 7, 5, 10));

    EXPECT_EQ(store_.change_booking_text("Room 1", bob, booking_text("Bobby", "n")), BookingChange::Done);
    auto items = store_.load_bookings(store_.booking_file_path("Room 1", 2003, 7));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(booking_name(items[0].text), "Bobby");
    EXPECT_EQ(items[0].start, at(2003, 7, 4, 12));
    EXPECT_EQ(booking_name(items[1].text), "Cy");

    // The shown Bob no longer matches what is stored: nothing is changed.
    EXPECT_EQ(store_.remove_booking("Room 1", bob), BookingChange::Gone);
    // After Bob's text changed, the old snapshot no longer matches. Both remove and change report
    // Gone and leave two bookings.
    EXPECT_EQ(store_.change_booking_text("Room 1", bob, "x"), BookingChange::Gone);
    EXPECT_EQ(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 7)).size(), 2u);
}

TEST_F(StoreTest, NextPictureNumberSkipsBothKinds) {
    fs::create_directories(root_ / "Data/Resources/Images");
    // With no pictures yet the first number is 0. With resource0.BMP, resource1.JPG and
    // resource3.BMP present, the lowest unused number is 2, whichever extension used the others.
    EXPECT_EQ(store_.next_picture_number(), 0);
    test::write_file(root_ / "Data/Resources/Images/resource0.BMP", "x");
    test::write_file(root_ / "Data/Resources/Images/resource1.JPG", "x");
    test::write_file(root_ / "Data/Resources/Images/resource3.BMP", "x");
    EXPECT_EQ(store_.next_picture_number(), 2);
}
