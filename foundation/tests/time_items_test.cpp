/*
 * Tests the binary store of time items: the exact bytes of the format, round trips through files,
 * and refusal of negative or NaN dates. It also covers errors on truncated or oversized input,
 * updates that fail or decline, and appends to one file under its lock from several processes and
 * threads.
 */
#include "foundation/time_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <filesystem>
#include <stdexcept>

#include "platform/io_error.h"
#include "testsupport/testsupport.h"

using namespace vv;

namespace {

// Writes least significant byte first, built by hand so the expected bytes do not depend on the
// encoder under test.
std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The double's raw bit pattern, least significant byte first.
std::string le64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}

// Makes a valid item spanning half a day from start and returns a copy; the temporary list is
// discarded.
TimeItem sample(const std::string& text, double start) {
    std::vector<TimeItem> items;
    return add_time_item(items, text, DateTime{start}, DateTime{start + 0.5});
}

} // namespace

TEST(TimeItems, ByteLayoutOfANewItem) {
    std::vector<TimeItem> items;
    add_time_item(items, "Pay day", DateTime{37687.5}, DateTime{37687.75});
    // Per item: version, length-prefixed text, start and end days, colour, image index, kind byte,
    // second colour, two flag bytes, tag, extra flag byte, length-prefixed extra text and, for
    // version 110, the extra value. The values shown are a new item's defaults.
    const std::string expected = le32(110) + le32(1) +          // file
                                 le32(110) + le32(7) + "Pay day" + // version, text
                                 le64(37687.5) + le64(37687.75) +  // start, end
                                 le32(0x80000005u) + le32(0xFFFFFFFFu) + std::string(1, '\0') + // colour, image, kind
                                 le32(0x8000000Fu) + std::string(2, '\0') +                      // second colour, flags
                                 le32(0) + std::string(1, '\0') + le32(0) + le32(0); // tag, extra flag, text, value
    EXPECT_EQ(encode_time_items(items), expected);
    // An empty list is only the eight-byte header.
    EXPECT_EQ(encode_time_items({}), le32(110) + le32(0));
    EXPECT_EQ(decode_time_items(expected), items);
}

TEST(TimeItems, FilesRoundTripFieldForField) {
    test::TempDir dir;
    const std::string path = dir / "Sch_y2003_m3";
    EXPECT_TRUE(load_time_items(path).empty()); // missing file: no items

    std::vector<TimeItem> items;
    add_time_item(items, "", DateTime{0}, DateTime{0});
    TimeItem& odd = add_time_item(items, "\xA1type\xA1meeting", DateTime{37687.25}, DateTime{37688});
    odd.colour = 0x123456;
    odd.image_index = 3;
    odd.kind = 1;
    odd.second_colour = 7;
    odd.reminder = odd.private_flag = odd.extra_flag = 1;
    odd.tag = -9;
    odd.extra_text = "extra";
    odd.extra_value = 42;
    TimeItem old = sample("older version", 100);
    old.version = 100; // no extra value on disk
    items.push_back(old);

    save_time_items(path, items);
    EXPECT_EQ(load_time_items(path), items);
    // The header is 8 bytes. The empty item is 48 fixed bytes plus the 4-byte extra value, 52. The
    // odd item adds texts of 13 and 5 bytes, 70. The version-100 item has a 13-byte text but no
    // extra value, 61.
    EXPECT_EQ(test::read_file(path).size(), 8u + 52 + 70 + 61); // the old item has no extra value

    save_time_items(path, {});
    EXPECT_EQ(test::read_file(path), le32(110) + le32(0));
}

TEST(TimeItems, NegativeDatesAreAnInvalidTimeRange) {
    std::vector<TimeItem> items{sample("a", 1)};
    // Each end is checked on its own. A negative start, a negative end, both negative or a NaN
    // start are each refused with the same message and leave the list as it was.
    for (auto [start, end] : {std::pair{-1.0, 1.0}, {1.0, -0.5}, {-2.0, -1.0}, {std::nan(""), 1.0}}) {
        try {
            add_time_item(items, "b", DateTime{start}, DateTime{end});
            FAIL() << "accepted " << start << " " << end;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid time range");
        }
    }
    EXPECT_EQ(items.size(), 1u);
}

TEST(TimeItems, ShortOrHostileFilesAreAnInputOutputError) {
    const std::string whole = encode_time_items({sample("first", 1), sample("second", 2)});
    // Every prefix shorter than the whole encoding must raise rather than return a partial list.
    // Bytes after the last item are ignored.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(decode_time_items(whole.substr(0, n)), EInOutError) << n;
    EXPECT_EQ(decode_time_items(whole + "trailing").size(), 2u);

    // A count of 2000000000 with only 12 bytes left cannot fit at 48 bytes an item, and 0xFFFFFFFF
    // is -1 as a signed count. The two text lengths exceed the bytes that follow, one of them
    // being the largest a 32-bit length can hold.
    const std::string hostile[] = {
        le32(110) + le32(2000000000) + std::string(12, '\0'), // a huge count in 20 bytes
        le32(110) + le32(0xFFFFFFFFu),                        // a negative count
        le32(110) + le32(1) + le32(110) + le32(0x7FFFFFF0) + std::string(60, 'x'), // a text longer than the file
        le32(110) + le32(1) + le32(110) + le32(0xFFFFFFFFu) + std::string(60, 'x'),
    };
    for (const std::string& bytes : hostile) EXPECT_THROW(decode_time_items(bytes), EInOutError);
}

TEST(TimeItems, FailedUpdateWritesNothingBack) {
    test::TempDir dir;
    const std::string path = dir / "r_Car_y2003_m3";
    // Thirty bytes cut the item short. Loading therefore raises inside update_time_items before
    // the change runs, and the file stays as written.
    const std::string short_file = encode_time_items({sample("a", 1)}).substr(0, 30);
    test::write_file(path, short_file);
    bool changed = false;
    EXPECT_THROW(update_time_items(path,
                                   [&](std::vector<TimeItem>&) {
                                       changed = true;
                                       return true;
                                   }),
                 EInOutError);
    EXPECT_FALSE(changed);
    EXPECT_EQ(test::read_file(path), short_file);

    // A change that declines writes nothing; a save into a missing folder fails.
    test::write_file(path, encode_time_items({}));
    // The change adds an item but returns false, so nothing is saved and the file still holds no
    // items.
    update_time_items(path, [](std::vector<TimeItem>& items) {
        add_time_item(items, "x", DateTime{1}, DateTime{2});
        return false;
    });
    EXPECT_TRUE(load_time_items(path).empty());
    EXPECT_THROW(save_time_items(dir / "missing/file", {}), EInOutError);
}

TEST(TimeItems, ConcurrentAppendsFromManyProcessesAllSurvive) {
    test::TempDir dir;
    const std::string path = dir / "Sch_y2003_m3";
    // 6 processes of 3 threads, each appending 10 items, must give 180 distinct texts.
    constexpr int kProcesses = 6, kThreads = 3, kAppends = 10;
    const int failed = test::run_in_processes(kProcesses, kThreads, [&](int p, int t) {
        for (int a = 0; a < kAppends; ++a)
            update_time_items(path, [&](std::vector<TimeItem>& items) {
                add_time_item(items, std::to_string(p) + "/" + std::to_string(t) + "/" + std::to_string(a),
                              DateTime{1}, DateTime{2});
                return true;
            });
    });
    EXPECT_EQ(failed, 0);
    const std::vector<TimeItem> items = load_time_items(path);
    // A lost update would show up here as fewer items, and a doubled one as a repeated text.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kProcesses * kThreads * kAppends));
    std::set<std::string> texts;
    for (const TimeItem& item : items) texts.insert(item.text);
    EXPECT_EQ(texts.size(), items.size());
    // Only the data file and its lock file remain: no temporary file is left.
    std::size_t entries = 0;
    // Exactly two directory entries remain.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2u);
}
