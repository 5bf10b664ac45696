#pragma once
// The company resources' files.
//
// The resource list Data\Resources\DataBase\ResourceMaster.dat is a run of
// fixed 1309-byte records without header or count; file order is list order
// (the pages number resources 1, 2, 3 ... by it). Every field is a
// length-prefixed text: one length byte, then `capacity` bytes of which the
// first `length` count. Changes are built in ResourceMaster.tmp; the list
// before the last save is kept as ResourceMaster.001.
//
// Bookings live in one time-item file per resource and month in
// Data\Resources\MonthlyData\, named "r" + resource name + "_y" + year +
// "_m" + month (1..12). The resource name enters the file name through the
// path layer's component(), so a name holding "/" or "\" stays one file name.
//
// The store serves the resource pages program and the console alike; `Base`
// says which folder the data paths start from.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_paths.h"
#include "foundation/date_time.h"
#include "foundation/time_items.h"

namespace vv::resources {

inline constexpr std::size_t kRecordSize = 1309;
// The console keeps at most this many characters of a description.
inline constexpr std::size_t kDescriptionKept = 249;

struct Resource {
    std::string type;            // "Meeting Room" ... or free text
    std::string name;            // unique; the key of the record
    std::string console_picture; // file name in Data\Resources\Images\ (resource3.BMP)
    std::string web_picture;     // path from the install root (Data\Server\SvrRoot\Images\Resources\x.gif)
    std::string description;     // free text, CR LF line breaks

    friend bool operator==(const Resource&, const Resource&) = default;
};

// One record's bytes (fields cut to their capacities, the description to
// kDescriptionKept, reserved fields empty, unused bytes zero).
std::string encode_resource(const Resource& resource);
// The record at the start of `record`, which holds at least kRecordSize
// bytes. A length byte above its field's capacity is read as the capacity.
Resource decode_resource(std::string_view record);
// Every whole record of a list file's bytes; a partial record at the end
// (a truncated file) is left out.
std::vector<Resource> decode_resource_list(std::string_view bytes);

// The question asked before a stored record of the same name is replaced:
// called with the question text and the window caption; true means replace.
using AskOverwrite = std::function<bool(const std::string& text, const std::string& caption)>;
inline constexpr const char* kOverwriteQuestion = "\r\nA resource with the same name already exists, overwrite? ";
inline constexpr const char* kOverwriteCaption = "Overwrite?";

// A booking file of one resource: its month and path.
struct BookingFile {
    int year = 0, month = 0;
    std::string path;
};

// How many months before a period its checks look for a booking still
// running into it: a booking longer than this is not seen by them.
inline constexpr int kBookingReachMonths = 12;

// What happened to a booking offered with add_booking_if_free.
enum class BookingOutcome { Stored, Conflict };

// What happened to a change of a booking the console shows: done, refused
// because the new period meets another booking, or not done because the
// booking is no longer in its file as it was shown.
enum class BookingChange { Done, Conflict, Gone };

// A booking as the console shows it: the item as it was read, its position
// in its file, and that file's month.
struct ShownBooking {
    TimeItem item;
    std::size_t index = 0;
    int year = 0, month = 0;
};

class ResourceStore {
public:
    explicit ResourceStore(Base base) : base_(base) {}

    std::string list_path() const;    // ...\ResourceMaster.dat
    std::string working_path() const; // ...\ResourceMaster.tmp
    std::string backup_path() const;  // ...\ResourceMaster.001
    std::string booking_folder() const;

    // All records in file order; a missing file gives an empty list.
    std::vector<Resource> list_resources() const;
    std::vector<std::string> resource_names() const;
    // Whether the list file ends inside a record (a torn write): those
    // bytes are left out of the list, and the next change drops them.
    bool list_torn() const;
    // The first record of that name (names compared byte for byte).
    std::optional<Resource> find_resource(const std::string& name) const;

    // Writes `resource` in place of every record of its name, or at the end
    // when there is none. With `ask` set, each stored record of that name is
    // replaced only when `ask` says yes (otherwise it is written back as it
    // was, and the result is false); without `ask` it is replaced silently.
    // Returns whether the record was written. The list before the change is
    // kept as ResourceMaster.001 in every case. Raises EInOutError (the list
    // then stays as it was).
    bool save_resource(const Resource& resource, const AskOverwrite& ask = {}) const;
    // Removes every record of that name. No backup is kept; the resource's
    // booking files stay. Raises EInOutError.
    void delete_resource(const std::string& name) const;

    std::string booking_file_path(const std::string& name, int year, int month) const;
    // Every booking file of the resource, in month order.
    std::vector<BookingFile> booking_files(const std::string& name) const;
    // The same from the names of the booking folder read once before, for
    // a look-up over many resources (the folder is read once, not per resource).
    std::vector<BookingFile> booking_files(const std::string& name, const std::vector<std::string>& folder_names) const;
    // The names in the booking folder (none when it is missing).
    std::vector<std::string> booking_folder_names() const;
    // Items of a booking file in file order (none when it is missing), and
    // the whole-file replacement. Raise EInOutError.
    std::vector<TimeItem> load_bookings(const std::string& path) const;
    void save_bookings(const std::string& path, const std::vector<TimeItem>& items) const;
    // One read-modify-write of a booking file under its lock (the console's
    // add, change and delete): `change` edits the items and returns whether
    // to write them back.
    void update_bookings(const std::string& path, const std::function<bool(std::vector<TimeItem>&)>& change) const;

    // Appends a booking to the file of the start's month, under that file's
    // lock. A negative start or end is refused with std::invalid_argument.
    void add_booking(const std::string& name, const std::string& signed_out_under, const std::string& notes,
                     DateTime start, DateTime end) const;
    // As add_booking, but only when the period conflicts with no booking of
    // the resource in the files that can meet it (booking_files_meeting); the
    // check and the store happen under the resource's booking lock, so two
    // offers cannot both win. The same booking offered again (same period and
    // text, say a reloaded form) is Stored without being stored twice. An
    // unreadable file raises EInOutError naming its month.
    BookingOutcome add_booking_if_free(const std::string& name, const std::string& signed_out_under,
                                       const std::string& notes, DateTime start, DateTime end) const;

    // Changes of a booking shown by the console, applied to its file as it
    // is on disk. Each first finds the shown booking there (find_booking).
    // The move takes the resource's booking lock, as add_booking_if_free
    // does, and is refused when the new period conflicts with any other
    // booking of the resource; a booking moved into another month goes to
    // that month's file. Raise EInOutError.
    BookingChange move_booking_if_free(const std::string& name, const ShownBooking& booking, DateTime start,
                                       DateTime end) const;
    BookingChange change_booking_text(const std::string& name, const ShownBooking& booking,
                                      const std::string& text) const;
    BookingChange remove_booking(const std::string& name, const ShownBooking& booking) const;

    // Resource pictures. The console picture folder (Data\Resources\Images\)
    // and the web picture folder as the record stores it (from the install
    // root); the lowest N for which neither resource<N>.BMP nor
    // resource<N>.JPG exists in the console folder.
    std::string console_picture_folder() const;
    static std::string web_picture_folder();
    int next_picture_number() const;

    // Whether a booking with start <= now <= end (compared to the second) lies
    // in a file that can hold one covering now (booking_files_meeting).
    // Raises EInOutError, naming the month, for an unreadable file.
    bool booked_now(const std::string& name, DateTime now) const;
    // The same from the folder's names read before (booking_folder_names).
    bool booked_now(const std::string& name, DateTime now, const std::vector<std::string>& folder_names) const;

    // The files of the resource that can hold a booking meeting the period
    // from `first` to `last`: a booking lies in the file of the month it
    // starts, so none after the month of `last`, and back to kBookingReachMonths
    // before the month of `first` for one still running then. In month order.
    std::vector<BookingFile> booking_files_meeting(const std::string& name, DateTime first, DateTime last) const;
    // The same from the folder's names read before (booking_folder_names).
    std::vector<BookingFile> booking_files_meeting(const std::string& name, DateTime first, DateTime last,
                                                   const std::vector<std::string>& folder_names) const;

private:
    std::string resource_lock_path(const std::string& name) const;

    Base base_;
};

// A value as a booking text can hold it: a 0xA1 byte inside a value would
// end it early when read back, so it is replaced by "!".
std::string booking_value(std::string_view value);
// The text of a booking: 0xA1 "type" 0xA1 "resource1" 0xA1 "name" 0xA1
// signed-out-under 0xA1 "notes" 0xA1 notes, the values through booking_value.
std::string booking_text(std::string_view signed_out_under, std::string_view notes);
// Its two fields.
std::string booking_name(std::string_view text);
std::string booking_notes(std::string_view text);

// The position of the booking `shown` in `items`: `index` when the item
// there still equals it, otherwise the first equal item; npos when none.
std::size_t find_booking(const std::vector<TimeItem>& items, const TimeItem& shown, std::size_t index);

// A date-time the calendar can show (years 1 to 9999). Booking files are
// read from disk as they are; an item outside this range takes part in no
// check and no view.
bool plausible_date_time(DateTime d);
bool plausible_period(const TimeItem& item);

// Two periods conflict unless one ends at or before the other starts
// (to the second): touching periods do not conflict.
bool periods_conflict(DateTime start, DateTime end, DateTime other_start, DateTime other_end);

} // namespace vv::resources
