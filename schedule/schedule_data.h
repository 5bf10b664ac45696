#pragma once
// The company schedule's month files: one time-item file of events per
// calendar month, the tagged text that describes each event, the type
// switches of schedule_config.dat and the meeting and party type lists.
// Shared by the schedule pages program and the console.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/data_paths.h"
#include "foundation/time_items.h"

namespace vv::schedule {

// Kinds of event items.
inline constexpr std::uint8_t kTimedEvent = 0;
inline constexpr std::uint8_t kAllDayEvent = 1;

// "Data\Schedule\MonthlyData\Sch_y2003_m3" (from `base`). Years 1..9999,
// months 1..12; other values raise std::out_of_range.
std::string month_file_path(Base base, int year, int month);

// The events of a month in file order; an absent file gives an empty list.
// Raises EInOutError for a file that cannot be read or ends early.
std::vector<TimeItem> load_month(Base base, int year, int month);
// Replaces the month's file (its folder is made when missing).
void save_month(Base base, int year, int month, const std::vector<TimeItem> &items);
// Appends an event; false (list unchanged) when start or end lies before the
// date-time origin.
bool add_event(std::vector<TimeItem> &items, const std::string &text, std::uint8_t kind, DateTime start,
               DateTime end);
// Loads the month of `start`, appends the event and saves, as one cycle under
// the file's lock. False when the event cannot be stored (negative times).
bool append_event(Base base, const std::string &text, std::uint8_t kind, DateTime start, DateTime end);

// A value fit for the event text: the byte that marks keys (0xA1) becomes "!".
std::string tag_safe(std::string_view value);
// The event text: "type" first, then the fields in order; values made tag_safe.
std::string event_text(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields);
// The value of "type" in an event text.
std::string event_type(std::string_view text);
// One line naming the event ("Face To Face", "Pay Day", "Widget Release" ...).
std::string event_title(std::string_view text);

// True when `type_lowered` is one of the six site types and its switch in
// schedule_config.dat is on.
bool event_type_shown(Base base, std::string_view type_lowered);
// A key of schedule_config.dat ("UserEdit", "Meeting" ...) as a flag.
bool schedule_flag(Base base, const std::string &key);

const std::vector<std::string> &meeting_types(); // 7 names, "General Meeting" ...
const std::vector<std::string> &party_types();   // 10 names, "Christmas Party" ...
// The name at `position`, empty outside the list.
std::string type_name_at(const std::vector<std::string> &list, int position);

// ---- Changes from the console. Each is one read-modify-write cycle of the
// month file under its lock, applied to the file as it is on disk. The event
// to change is named by what the console showed: its position in the file and
// the item itself; when the item at that position differs, the first item
// equal to it is taken.

// A range an event may have: both ends on or after the date-time origin and
// before the year 10000, and the end not before the start.
bool valid_event_range(DateTime start, DateTime end);

enum class EventChange {
    done,
    gone,    // no such event in the file any more (another writer changed it)
    refused, // the new period is not a valid range
};

// Replaces the event `shown` by `changed`. When the new start lies in another
// month, the event leaves this month's file and is appended to that month's.
EventChange replace_event(Base base, std::size_t position, const TimeItem &shown, const TimeItem &changed);
// Removes the event `shown` from its month's file.
EventChange delete_event(Base base, std::size_t position, const TimeItem &shown);

// The days of `month` (1..31, ascending, each once) on which an event of the
// list starts, lasts or ends; an end exactly at midnight does not reach into
// that day.
std::vector<int> event_days(const std::vector<TimeItem> &items, int year, int month);

// ---- standard_holidays.dat: four-line records of month, day, name, comment.
struct StandardHoliday {
    int month = 0, day = 0;
    std::string name, comment;
};
inline constexpr std::size_t kMaxHolidayRecords = 299;
inline constexpr const char *kStandardHolidaysFile = "standard_holidays.dat";

// Reads at most kMaxHolidayRecords records (later ones are ignored); a record
// whose month or day is not a number is skipped. A missing file is created
// empty. Raises EInOutError when the file cannot be read or created.
std::vector<StandardHoliday> load_standard_holidays(Base base);
std::vector<StandardHoliday> parse_standard_holidays(std::string_view bytes);
// The records of one date, in file order.
std::vector<StandardHoliday> holidays_on(const std::vector<StandardHoliday> &all, int month, int day);

} // namespace vv::schedule
