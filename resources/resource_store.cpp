/*
 * Stores resources as fixed-size records in one list file, and each resource's bookings in one
 * file per month. A record holds length-prefixed text fields at fixed offsets. Saving writes the
 * whole new list to a working file, writes the previous list to a backup, then renames the working
 * file over the list. Booking changes go through update_bookings on one month file. Adding and
 * moving first take a per-resource lock and check the other month files that could overlap. They
 * then repeat the duplicate and conflict checks inside the month file's update, so the check and
 * the write happen together.
 */
#include "resources/resource_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "foundation/tesmon_standard_functions.h"
#include "platform/ascii.h"
#include "platform/file_lock.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::resources {

namespace {

// The record's fields: offset and capacity (the field takes 1 + capacity bytes).
struct Field {
    // `offset` is where the one length byte sits, and the text follows from offset + 1 for up to
    // `capacity` bytes.
    std::size_t offset, capacity;
};
// Each field starts right after the previous one: 0+1+100 = 101, 101+101 = 202, 202+151 = 353,
// 353+201 = 554 and 554+251 = 805.
constexpr Field kType{0, 100}, kName{101, 100}, kConsolePicture{202, 150}, kWebPicture{353, 200},
    kDescription{554, 250};
// Reserved fields, written empty: 805 (200), 1006, 1107, 1208 (100 each).

void put_field(std::string& record, Field field, std::string_view text, std::size_t keep) {
    // Longer text is cut without notice, for example a 120-byte name to 100 bytes. The length must
    // fit its single byte, and every capacity here is at most 250.
    const std::size_t length = std::min({text.size(), field.capacity, keep});
    record[field.offset] = static_cast<char>(static_cast<unsigned char>(length));
    std::copy_n(text.data(), length, record.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

std::string get_field(std::string_view record, Field field) {
    // A damaged length byte is clamped to the capacity, for example 255 in the name field reads as
    // 100, so the substring never runs into the next field.
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.capacity);
    return std::string(record.substr(field.offset + 1, length));
}

// Returns a view into the record without copying. Names are then compared byte for byte, so names
// that differ only in case are different resources.
std::string_view record_name_bytes(std::string_view record) {
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(record[kName.offset]), kName.capacity);
    return record.substr(kName.offset + 1, length);
}

// The list file's bytes, made empty on disk first when it is missing.
std::string read_list_creating(const std::string& path) {
    std::string bytes;
    // A missing list reads as empty and leaves an empty list file on disk.
    if (!platform::read_file_if_exists(path, bytes)) platform::write_file_atomic(path, "");
    return bytes;
}

// Reads the whole decimal number `text` (digits only) into `value`.
bool read_number(std::string_view text, int& value) {
    // At most six digits keeps from_chars clear of int overflow. The digit check rejects signs and
    // spaces such as "+1", "-1" and " 3", so "2003" gives 2003 and "20x3" fails.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// Whether `items` hold this very booking already (same text, same period to
// the second): a form sent twice offers it twice.
bool holds_booking(const std::vector<TimeItem>& items, const std::string& text, DateTime start, DateTime end) {
    // at_or_before is checked both ways on each end, which makes the periods equal. The text must
    // also match exactly.
    return std::any_of(items.begin(), items.end(), [&](const TimeItem& item) {
        return item.text == text && at_or_before(item.start, start) && at_or_before(start, item.start) &&
               at_or_before(item.end, end) && at_or_before(end, item.end);
    });
}

// Numbers months in one line so that ranges can cross years, for example March 2003 is 2003*12+3-1
// = 24038 and January 2004 is 24048.
int month_count(int year, int month) { return year * 12 + month - 1; }

// Runs `step` on the booking file of that month; an input/output error names
// the month, so that the user learns which file is damaged.
template <class Step>
auto naming_month(int year, int month, Step&& step) -> decltype(step()) {
    // The new error keeps the original code and puts the month and year before the message. Other
    // exceptions pass through unchanged.
    try {
        return step();
    } catch (const EInOutError& e) {
        throw EInOutError(e.code(), "the bookings of " + month_name_of(month) + " " + std::to_string(year) + ": " +
                                        e.what());
    }
}

bool conflicts_with_any(const std::vector<TimeItem>& items, DateTime start, DateTime end) {
    return std::any_of(items.begin(), items.end(), [&](const TimeItem& item) {
        // Items with implausible dates are skipped, so one damaged entry does not block every
        // booking.
        return plausible_period(item) && periods_conflict(start, end, item.start, item.end);
    });
}

} // namespace

std::string encode_resource(const Resource& resource) {
    // The record starts as all zero bytes, so the reserved fields are stored as empty. Only the
    // description is limited further, to kDescriptionKept.
    std::string record(kRecordSize, '\0');
    constexpr std::size_t all = kRecordSize;
    put_field(record, kType, resource.type, all);
    put_field(record, kName, resource.name, all);
    put_field(record, kConsolePicture, resource.console_picture, all);
    put_field(record, kWebPicture, resource.web_picture, all);
    put_field(record, kDescription, resource.description, kDescriptionKept);
    return record;
}

Resource decode_resource(std::string_view record) {
    return Resource{get_field(record, kType), get_field(record, kName), get_field(record, kConsolePicture),
                    get_field(record, kWebPicture), get_field(record, kDescription)};
}

std::vector<Resource> decode_resource_list(std::string_view bytes) {
    std::vector<Resource> list;
    // A trailing part shorter than kRecordSize is ignored, and list_torn reports it.
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
        list.push_back(decode_resource(bytes.substr(at, kRecordSize)));
    return list;
}

std::string ResourceStore::list_path() const {
    return data_path(base_, "Data\\Resources\\DataBase\\ResourceMaster.dat");
}
std::string ResourceStore::working_path() const {
    return data_path(base_, "Data\\Resources\\DataBase\\ResourceMaster.tmp");
}
std::string ResourceStore::backup_path() const {
    return data_path(base_, "Data\\Resources\\DataBase\\ResourceMaster.001");
}
std::string ResourceStore::booking_folder() const { return data_path(base_, "Data\\Resources\\MonthlyData\\"); }

std::vector<Resource> ResourceStore::list_resources() const {
    std::string bytes;
    // Unlike saving, reading a missing list creates nothing and gives an empty list.
    if (!platform::read_file_if_exists(list_path(), bytes)) return {};
    return decode_resource_list(bytes);
}

std::vector<std::string> ResourceStore::resource_names() const {
    std::vector<std::string> names;
    for (auto& resource : list_resources()) names.push_back(std::move(resource.name));
    return names;
}

bool ResourceStore::list_torn() const {
    const std::int64_t size = platform::file_size(list_path());
    // A missing list (size -1) or an empty one is not torn. Only a non-empty list that does not
    // hold whole records is.
    return size > 0 && size % static_cast<std::int64_t>(kRecordSize) != 0;
}

std::optional<Resource> ResourceStore::find_resource(const std::string& name) const {
    // Compares the whole decoded name, which is at most 100 bytes, and returns the first match.
    for (auto& resource : list_resources())
        if (resource.name == name) return std::move(resource);
    return std::nullopt;
}

bool ResourceStore::save_resource(const Resource& resource, const AskOverwrite& ask) const {
    const std::string old_list = read_list_creating(list_path());
    const std::string record = encode_resource(resource);
    // The new name is taken from the encoded record, so it is cut to 100 bytes like the stored
    // names it is compared with.
    const std::string_view name = record_name_bytes(record);

    std::string working;
    bool found = false, written = false;
    for (std::size_t at = 0; at + kRecordSize <= old_list.size(); at += kRecordSize) {
        const std::string_view old_record = std::string_view(old_list).substr(at, kRecordSize);
        if (record_name_bytes(old_record) != name) {
            working += old_record;
            continue;
        }
        found = true;
        // Each record with the same name is replaced only when there is no `ask` or it agrees.
        // Otherwise the old record is kept, and the result stays false unless another match was
        // written.
        if (!ask || ask(kOverwriteQuestion, kOverwriteCaption)) {
            working += record;
            written = true;
        } else {
            working += old_record;
        }
    }
    if (!found) {
        working += record;
        written = true;
    }

    // Writing the working file first and renaming it last means the list file always holds either
    // the old or the new whole list. The previous list is saved as the backup in between. The
    // files are rewritten even when nothing changed.
    platform::write_file_atomic(working_path(), working);
    platform::write_file_atomic(backup_path(), old_list);
    platform::rename_replace(working_path(), list_path());
    return written;
}

void ResourceStore::delete_resource(const std::string& name) const {
    const std::string old_list = read_list_creating(list_path());
    std::string working;
    // Drops every record whose stored name bytes equal `name`. Unlike save_resource, no backup is
    // written.
    for (std::size_t at = 0; at + kRecordSize <= old_list.size(); at += kRecordSize) {
        const std::string_view old_record = std::string_view(old_list).substr(at, kRecordSize);
        if (record_name_bytes(old_record) != name) working += old_record;
    }
    platform::write_file_atomic(working_path(), working);
    platform::rename_replace(working_path(), list_path());
}

std::string ResourceStore::booking_file_path(const std::string& name, int year, int month) const {
    // For example, "Meeting Room 1" for July 2003 gives the folder followed by "rMeeting Room
    // 1_y2003_m7". component keeps a name taken from data inside the folder.
    return booking_folder() + "r" + platform::component(name) + "_y" + std::to_string(year) + "_m" +
           std::to_string(month);
}

std::vector<std::string> ResourceStore::booking_folder_names() const { return platform::list_folder(booking_folder()); }

std::vector<BookingFile> ResourceStore::booking_files(const std::string& name) const {
    return booking_files(name, booking_folder_names());
}

std::vector<BookingFile> ResourceStore::booking_files(const std::string& name,
                                                      const std::vector<std::string>& folder_names) const {
    // The file system ignores letter case, so the resource's part of the
    // name does too; the rest must be exactly "<year>_m<month>" (lock files
    // and other strays beside the bookings are not booking files).
    const std::string prefix = "r" + platform::component(name) + "_y";
    std::vector<BookingFile> files;
    for (const auto& entry : folder_names) {
        if (entry.size() <= prefix.size() || !platform::equal_ignoring_case(std::string_view(entry).substr(0, prefix.size()), prefix))
            continue;
        const std::string_view rest = std::string_view(entry).substr(prefix.size());
        // The rest is split at its first "_m". For example, "2003_m7" gives year 2003 and month 7,
        // while a temporary "2003_m7.~123-0" fails because its month part is not all digits.
        const auto m = rest.find("_m");
        BookingFile file;
        if (m == std::string_view::npos || !read_number(rest.substr(0, m), file.year) ||
            !read_number(rest.substr(m + 2), file.month) || file.month < 1 || file.month > 12)
            continue;
        // The path uses the entry as listed, keeping the spelling found on disk.
        file.path = booking_folder() + entry;
        files.push_back(std::move(file));
    }
    // The files are sorted by year, then month, so callers see them in calendar order.
    std::sort(files.begin(), files.end(), [](const BookingFile& a, const BookingFile& b) {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    });
    return files;
}

std::vector<TimeItem> ResourceStore::load_bookings(const std::string& path) const { return load_time_items(path); }

void ResourceStore::save_bookings(const std::string& path, const std::vector<TimeItem>& items) const {
    save_time_items(path, items);
}

void ResourceStore::update_bookings(const std::string& path,
                                    const std::function<bool(std::vector<TimeItem>&)>& change) const {
    update_time_items(path, change);
}

void ResourceStore::add_booking(const std::string& name, const std::string& signed_out_under,
                                const std::string& notes, DateTime start, DateTime end) const {
    // The booking goes into the file of the start's month without any conflict check.
    const auto f = start.fields();
    const std::string text = booking_text(signed_out_under, notes);
    update_bookings(booking_file_path(name, f.year, f.month), [&](std::vector<TimeItem>& items) {
        add_time_item(items, text, start, end);
        return true;
    });
}

BookingOutcome ResourceStore::add_booking_if_free(const std::string& name, const std::string& signed_out_under,
                                                  const std::string& notes, DateTime start, DateTime end) const {
    // One lock per resource covers all its month files; the month file's own
    // lock (taken by update_time_items) keeps the console's cycles out too.
    platform::FileLock resource_lock(resource_lock_path(name));
    const auto f = start.fields();
    const std::string text = booking_text(signed_out_under, notes);
    // The same booking sent again (a reloaded last step) was stored by the
    // first send: it is done, and not stored twice.
    const std::string path = booking_file_path(name, f.year, f.month);
    // Only the start month's file can hold this booking, because adding always writes there.
    if (naming_month(f.year, f.month, [&] { return holds_booking(load_bookings(path), text, start, end); }))
        return BookingOutcome::Stored;
    // The start month is skipped here because it is checked again inside its own update, below.
    for (const auto& file : booking_files_meeting(name, start, end))
        if ((file.year != f.year || file.month != f.month) &&
            naming_month(file.year, file.month, [&] { return conflicts_with_any(load_bookings(file.path), start, end); }))
            return BookingOutcome::Conflict;

    BookingOutcome outcome = BookingOutcome::Stored;
    naming_month(f.year, f.month, [&] {
        update_bookings(path, [&](std::vector<TimeItem>& items) {
            // Both checks are repeated on the items read under the month file's update, and
            // nothing is added when either holds.
            if (holds_booking(items, text, start, end)) return false;
            if (conflicts_with_any(items, start, end)) {
                outcome = BookingOutcome::Conflict;
                return false;
            }
            add_time_item(items, text, start, end);
            return true;
        });
    });
    return outcome;
}

std::string ResourceStore::resource_lock_path(const std::string& name) const {
    return booking_folder() + "r" + platform::component(name) + "_lock";
}

BookingChange ResourceStore::move_booking_if_free(const std::string& name, const ShownBooking& booking,
                                                  DateTime start, DateTime end) const {
    // The other months are checked first. The booking's own month is excluded because the item is
    // taken out of it before its check, so it cannot conflict with itself.
    platform::FileLock resource_lock(resource_lock_path(name));
    const auto f = start.fields();
    const bool same_month = f.year == booking.year && f.month == booking.month;
    for (const auto& file : booking_files_meeting(name, start, end))
        if ((file.year != booking.year || file.month != booking.month) &&
            naming_month(file.year, file.month, [&] { return conflicts_with_any(load_bookings(file.path), start, end); }))
            return BookingChange::Conflict;

    BookingChange outcome = BookingChange::Done;
    TimeItem moved;
    update_bookings(booking_file_path(name, booking.year, booking.month), [&](std::vector<TimeItem>& items) {
        const std::size_t at = find_booking(items, booking.item, booking.index);
        if (at == std::string::npos) {
            outcome = BookingChange::Gone;
            return false;
        }
        moved = items[at];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        if (conflicts_with_any(items, start, end)) {
            outcome = BookingChange::Conflict;
            return false;
        }
        moved.start = start;
        moved.end = end;
        // Within the same month the item goes back at its old index with the new times. Otherwise
        // it stays removed and is appended to the new month's file in a second update.
        if (same_month) items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), moved);
        return true;
    });
    if (outcome == BookingChange::Done && !same_month)
        update_bookings(booking_file_path(name, f.year, f.month), [&](std::vector<TimeItem>& items) {
            items.push_back(moved);
            return true;
        });
    return outcome;
}

BookingChange ResourceStore::change_booking_text(const std::string& name, const ShownBooking& booking,
                                                 const std::string& text) const {
    // The outcome stays Gone unless the shown item is still found. Times are unchanged, so no
    // conflict check is needed.
    BookingChange outcome = BookingChange::Gone;
    update_bookings(booking_file_path(name, booking.year, booking.month), [&](std::vector<TimeItem>& items) {
        const std::size_t at = find_booking(items, booking.item, booking.index);
        if (at == std::string::npos) return false;
        items[at].text = text;
        outcome = BookingChange::Done;
        return true;
    });
    return outcome;
}

BookingChange ResourceStore::remove_booking(const std::string& name, const ShownBooking& booking) const {
    // Removes only the one matched item, and leaves Gone when it is not found.
    BookingChange outcome = BookingChange::Gone;
    update_bookings(booking_file_path(name, booking.year, booking.month), [&](std::vector<TimeItem>& items) {
        const std::size_t at = find_booking(items, booking.item, booking.index);
        if (at == std::string::npos) return false;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        outcome = BookingChange::Done;
        return true;
    });
    return outcome;
}

std::string ResourceStore::console_picture_folder() const { return data_path(base_, "Data\\Resources\\Images\\"); }
// Unlike the console folder, this path is not built from base_.
std::string ResourceStore::web_picture_folder() { return "Data\\Server\\SvrRoot\\Images\\Resources\\"; }

int ResourceStore::next_picture_number() const {
    const std::string folder = console_picture_folder();
    int n = 0;
    // Finds the lowest n for which neither resourceN.BMP nor resourceN.JPG exists. For example, if
    // resource0.BMP and resource1.JPG exist, the result is 2.
    while (platform::file_exists(folder + "resource" + std::to_string(n) + ".BMP") ||
           platform::file_exists(folder + "resource" + std::to_string(n) + ".JPG"))
        ++n;
    return n;
}

bool ResourceStore::booked_now(const std::string& name, DateTime now) const {
    return booked_now(name, now, booking_folder_names());
}

bool ResourceStore::booked_now(const std::string& name, DateTime now,
                               const std::vector<std::string>& folder_names) const {
    // Both ends count, so a booking that starts or ends exactly at `now` is booked now.
    for (const auto& file : booking_files_meeting(name, now, now, folder_names)) {
        const auto items = naming_month(file.year, file.month, [&] { return load_bookings(file.path); });
        if (std::any_of(items.begin(), items.end(), [&](const TimeItem& item) {
                return plausible_period(item) && at_or_before(item.start, now) && at_or_before(now, item.end);
            }))
            return true;
    }
    return false;
}

std::vector<BookingFile> ResourceStore::booking_files_meeting(const std::string& name, DateTime first,
                                                              DateTime last) const {
    return booking_files_meeting(name, first, last, booking_folder_names());
}

std::vector<BookingFile> ResourceStore::booking_files_meeting(const std::string& name, DateTime first, DateTime last,
                                                              const std::vector<std::string>& folder_names) const {
    const auto f = first.fields(), l = last.fields();
    // The start of the range goes back kBookingReachMonths from the first month, so bookings
    // stored in earlier months that may still run into the period are included. The range ends at
    // the last date's month.
    const int from = month_count(f.year, f.month) - kBookingReachMonths, to = month_count(l.year, l.month);
    std::vector<BookingFile> files = booking_files(name, folder_names);
    std::erase_if(files, [&](const BookingFile& file) {
        const int m = month_count(file.year, file.month);
        return m < from || m > to;
    });
    return files;
}

std::string booking_value(std::string_view value) {
    std::string s(value);
    // Every kTagMark in the value becomes '!' before the value goes into a tagged field.
    std::replace(s.begin(), s.end(), kTagMark, '!');
    return s;
}

std::string booking_text(std::string_view signed_out_under, std::string_view notes) {
    return tagged_field("type", "resource1") + tagged_field("name", booking_value(signed_out_under)) +
           tagged_field("notes", booking_value(notes));
}

std::string booking_name(std::string_view text) { return tagged_value("name", text); }
std::string booking_notes(std::string_view text) { return tagged_value("notes", text); }

std::size_t find_booking(const std::vector<TimeItem>& items, const TimeItem& shown, std::size_t index) {
    // Trusts the shown index when the item there still matches, which also picks the right one
    // among equal items. Otherwise it takes the first equal item anywhere, and std::string::npos
    // means none, which callers compare against.
    if (index < items.size() && items[index] == shown) return index;
    const auto it = std::find(items.begin(), items.end(), shown);
    return it == items.end() ? std::string::npos : static_cast<std::size_t>(it - items.begin());
}

bool plausible_date_time(DateTime d) {
    // 1 January 0001 and 31 December 9999 in days from 30 December 1899.
    return std::isfinite(d.days) && d.days >= -693593.0 && d.days < 2958466.0;
}

bool plausible_period(const TimeItem& item) { return plausible_date_time(item.start) && plausible_date_time(item.end); }

bool periods_conflict(DateTime start, DateTime end, DateTime other_start, DateTime other_end) {
    // Two periods conflict unless one lies wholly at or before the other's start, or wholly at or
    // after its end. For 9:00 to 10:00 against 10:00 to 11:00, at_or_before holds for equal times,
    // so `before` is true and periods that touch do not conflict.
    const bool before = at_or_before(start, other_start) && at_or_before(end, other_start);
    const bool after = at_or_before(other_end, start) && at_or_before(other_end, end);
    return !(before || after);
}

} // namespace vv::resources
