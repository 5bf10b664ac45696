#pragma once
// The company schedule's month files: one time-item file of events per
// calendar month, the tagged text that describes each event, the type
// switches of schedule_config.dat and the meeting and party type lists.
// Shared by the schedule pages program and the console.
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
// What became of an event offered with append_event_once.
enum class AppendOutcome { Stored, AlreadyStored, Refused };
// As append_event, but an event the month already holds (same kind, text and
// period to the second: a form sent twice) is not stored again; the check is
// made in the same cycle under the lock. Refused for negative times.
AppendOutcome append_event_once(Base base, const std::string &text, std::uint8_t kind, DateTime start,
                                DateTime end);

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

} // namespace vv::schedule
