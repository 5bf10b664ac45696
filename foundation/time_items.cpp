/*
 * Encodes and decodes a little-endian binary list of time items and stores it in files. Writer
 * appends fields to a string, and Reader takes them from a byte view, checking every read against
 * the bytes left. Encoding and decoding walk the same field order, and only version 110 items
 * carry the extra value. A missing file loads as an empty list and saves replace the file
 * atomically. update_time_items holds a file lock over load, change and save, so concurrent
 * updaters keep each other's items.
 */
#include "foundation/time_items.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/file_lock.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv {

namespace {

// The smallest item on disk: every fixed field, two empty texts, no extra value.
constexpr std::size_t kMinItemBytes = 4 + 4 + 8 + 8 + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 1 + 4;

// Appends each value to the caller's string, least significant byte first. The string must outlive
// the Writer.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    void u8(std::uint8_t v) { out_ += static_cast<char>(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // The bit pattern is copied unchanged, so NaN and infinities round trip.
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) out_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    // A text is a 4-byte byte count followed by the raw bytes, with no terminator.
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_ += s;
    }

private:
    std::string& out_;
};

// Every short or inconsistent read ends here, so callers see one EInOutError whichever field ran
// out.
[[noreturn]] void short_file() { throw EInOutError(0, "Read beyond end of file"); }

// Reads fields from untrusted bytes; every read is checked against what is there.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::size_t left() const { return in_.size() - pos_; }
    std::uint8_t u8() {
        need(1);
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64() {
        need(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Any length, up to 0xFFFFFFFF, is checked against the bytes left before anything is copied.
    std::string text() {
        const std::uint32_t length = u32();
        need(length);
        std::string s(in_.substr(pos_, length));
        pos_ += length;
        return s;
    }

private:
    // The check compares with left() rather than pos_ + n, so a huge length from the file cannot
    // wrap the sum.
    void need(std::size_t n) const {
        if (n > left()) short_file();
    }
    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace

std::string encode_time_items(const std::vector<TimeItem>& items) {
    std::string out;
    Writer w(out);
    w.i32(110);
    w.i32(static_cast<std::int32_t>(items.size()));
    for (const TimeItem& item : items) {
        w.i32(item.version);
        w.text(item.text);
        w.f64(item.start.days);
        w.f64(item.end.days);
        w.u32(item.colour);
        w.i32(item.image_index);
        w.u8(item.kind);
        w.u32(item.second_colour);
        w.u8(item.reminder);
        w.u8(item.private_flag);
        w.i32(item.tag);
        w.u8(item.extra_flag);
        w.text(item.extra_text);
        // Items of any other version are written without the extra value, matching decode.
        if (item.version == 110) w.i32(item.extra_value);
    }
    return out;
}

std::vector<TimeItem> decode_time_items(const std::string& bytes) {
    Reader r(bytes);
    r.i32(); // format version, not used
    const std::int32_t count = r.i32();
    // A count that the rest of the file cannot possibly hold is refused before
    // anything is allocated.
    if (count < 0 || static_cast<std::size_t>(count) > r.left() / kMinItemBytes) short_file();
    std::vector<TimeItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        TimeItem item;
        item.version = r.i32();
        item.text = r.text();
        item.start.days = r.f64();
        item.end.days = r.f64();
        item.colour = r.u32();
        item.image_index = r.i32();
        item.kind = r.u8();
        item.second_colour = r.u32();
        item.reminder = r.u8();
        item.private_flag = r.u8();
        item.tag = r.i32();
        item.extra_flag = r.u8();
        item.extra_text = r.text();
        // Items of other versions read no extra value and get 0.
        item.extra_value = item.version == 110 ? r.i32() : 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TimeItem> load_time_items(const std::string& path) {
    std::string bytes;
    // A missing file gives an empty list rather than an error, but damaged bytes still raise.
    if (!platform::read_file_if_exists(path, bytes)) return {};
    return decode_time_items(bytes);
}

void save_time_items(const std::string& path, const std::vector<TimeItem>& items) {
    // The whole list is encoded in memory first, then written in one atomic replace.
    platform::write_file_atomic(path, encode_time_items(items));
}

TimeItem& add_time_item(std::vector<TimeItem>& items, const std::string& text, DateTime start, DateTime end) {
    // The negated >= tests also reject NaN, since NaN fails every comparison.
    if (!(start.days >= 0.0) || !(end.days >= 0.0)) throw std::invalid_argument("Invalid time range");
    TimeItem item;
    item.text = text;
    item.start = start;
    item.end = end;
    items.push_back(std::move(item));
    // The returned reference points into the vector and stays valid only until the vector next
    // grows.
    return items.back();
}

void update_time_items(const std::string& path, const std::function<bool(std::vector<TimeItem>&)>& change) {
    // The lock is held until return, so no other updater can load between this load and this save.
    // If loading raises, change is never called and nothing is written.
    platform::FileLock lock(path);
    std::vector<TimeItem> items = load_time_items(path);
    if (change(items)) save_time_items(path, items);
}

} // namespace vv
