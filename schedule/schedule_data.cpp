/*
 * Keeps the company schedule's events in one time-item file per calendar month, chosen by the year
 * and month of each event's start. Whole months are loaded and saved directly. Single-event add,
 * replace and delete each run one update_time_items cycle on the file as it is on disk, finding
 * the event by what the console showed. Event texts are built and read as tagged key/value fields,
 * and event_title maps a type and its fields to a display name. Type switches come from the
 * schedule settings file, and event_days turns a month's items into the day numbers they cover.
 */
#include "schedule/schedule_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::schedule {
namespace {

// Relative to the base passed to data_path; month_file_path appends a backslash and the file name
// to it.
constexpr const char *kMonthFolder = "Data\\Schedule\\MonthlyData";

// Lowers ASCII A to Z only: bytes from 128 up pass unchanged, whatever their sign as char.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// NaN compares false, so a NaN start or end is refused here as well as a negative one. The order
// of start and end is not checked; valid_event_range adds that.
bool storable(DateTime start, DateTime end) {
    return start.days >= 0.0 && end.days >= 0.0;
}

} // namespace

// The year is zero-padded to four digits and the month is not: 987 and 12 give "Sch_y0987_m12".
// The range check keeps the name well inside the 32-byte buffer.
std::string month_file_path(Base base, int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("No such month");
    char name[32];
    std::snprintf(name, sizeof name, "\\Sch_y%04d_m%d", year, month);
    return data_path(base, kMonthFolder + std::string(name));
}

// The list comes back in the file's order.
std::vector<TimeItem> load_month(Base base, int year, int month) {
    return load_time_items(month_file_path(base, year, month));
}

// The folder is made before writing, so saving the first month on a fresh data tree does not fail.
void save_month(Base base, int year, int month, const std::vector<TimeItem> &items) {
    const std::string path = month_file_path(base, year, month);
    platform::make_folders(data_path(base, kMonthFolder));
    save_time_items(path, items);
}

// The text, start and end go to add_time_item; kind is set afterwards through the reference it
// returns.
bool add_event(std::vector<TimeItem> &items, const std::string &text, std::uint8_t kind, DateTime start,
               DateTime end) {
    if (!storable(start, end))
        return false;
    add_time_item(items, text, start, end).kind = kind;
    return true;
}

namespace {

// Whether `items` hold this very event (kind, text and period to the second).
bool holds_event(const std::vector<TimeItem> &items, const std::string &text, std::uint8_t kind,
                 DateTime start, DateTime end) {
    // Each time is tested with at_or_before in both directions, so two times count as equal when
    // neither lies after the other at that function's resolution. This is not exact double
    // equality.
    return std::any_of(items.begin(), items.end(), [&](const TimeItem &item) {
        return item.kind == kind && item.text == text && at_or_before(item.start, start) &&
               at_or_before(start, item.start) && at_or_before(item.end, end) && at_or_before(end, item.end);
    });
}

// The add cycle of append_event and append_event_once; with `once`, an
// event already held is left as it is.
AppendOutcome append(Base base, const std::string &text, std::uint8_t kind, DateTime start, DateTime end,
                     bool once) {
    // A refused event returns before any folder or file is touched.
    if (!storable(start, end))
        return AppendOutcome::Refused;
    // The file is chosen by the start alone, so an event running into the next month is stored
    // only in the start's month.
    const DateTimeFields f = start.fields();
    const std::string path = month_file_path(base, f.year, f.month);
    platform::make_folders(data_path(base, kMonthFolder));
    // Stays Stored unless the once check finds the event. add_event cannot fail inside the
    // callback, because storable was already checked above.
    AppendOutcome outcome = AppendOutcome::Stored;
    update_time_items(path, [&](std::vector<TimeItem> &items) {
        if (once && holds_event(items, text, kind, start, end)) {
            outcome = AppendOutcome::AlreadyStored;
            return false;
        }
        return add_event(items, text, kind, start, end);
    });
    return outcome;
}

} // namespace

// With once false the outcome is only ever Stored or Refused, so true means the event was written.
bool append_event(Base base, const std::string &text, std::uint8_t kind, DateTime start, DateTime end) {
    return append(base, text, kind, start, end, false) == AppendOutcome::Stored;
}

// A repeated call with the same text, kind and period gives AlreadyStored and adds nothing.
AppendOutcome append_event_once(Base base, const std::string &text, std::uint8_t kind, DateTime start,
                                DateTime end) {
    return append(base, text, kind, start, end, true);
}

// Every kTagMark byte becomes '!', so a value cannot open a new key. A title value of mark,
// "notes", mark reads back as "!notes!".
std::string tag_safe(std::string_view value) {
    std::string out(value);
    std::replace(out.begin(), out.end(), kTagMark, '!');
    return out;
}

// "type" goes first, and only values pass through tag_safe; keys go in as given.
std::string event_text(std::string_view type,
                       const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string text = tagged_field("type", tag_safe(type));
    for (const auto &[key, value] : fields)
        text += tagged_field(key, tag_safe(value));
    return text;
}

std::string event_type(std::string_view text) {
    return tagged_value("type", text);
}

// Comparisons are case-sensitive: type "Meeting" matches no branch and is returned as it stands.
// An unknown type such as "birthday" is its own title, and an empty text gives "".
std::string event_title(std::string_view text) {
    const std::string type = event_type(text);
    const auto or_default = [&](const char *key, const char *fallback) {
        const std::string v = tagged_value(key, text);
        return v.empty() ? std::string(fallback) : v;
    };
    if (type == "meeting")
        return or_default("meetingtype", "Meeting");
    if (type == "payday")
        return "Pay Day";
    if (type == "prelease") {
        const std::string product = tagged_value("product", text);
        return product.empty() ? "Product Release" : product + " Release";
    }
    if (type == "holiday")
        return "Holiday";
    if (type == "party")
        return or_default("partytype", "Party");
    if (type == "other")
        return or_default("title", "Other");
    return type;
}

// Reads the settings file on each call; setting_to_bool decides what counts as on.
bool schedule_flag(Base base, const std::string &key) {
    return setting_to_bool(setting_in(settings_path(base, kScheduleConfigFile), key));
}

// The argument is lowered again here, so "Meeting" matches like "meeting". A type outside the six
// gives false without reading the settings.
bool event_type_shown(Base base, std::string_view type_lowered) {
    static const std::pair<const char *, const char *> kSwitches[] = {
        {"meeting", "Meeting"}, {"party", "Party"},       {"holiday", "Holiday"},
        {"payday", "PayDay"},   {"prelease", "PRelease"}, {"other", "Other"},
    };
    const std::string type = lowered(type_lowered);
    for (const auto &[name, key] : kSwitches)
        if (type == name)
            return schedule_flag(base, key);
    return false;
}

// Built once on first use; the returned reference stays valid for the program's life.
const std::vector<std::string> &meeting_types() {
    static const std::vector<std::string> kTypes{
        "General Meeting", "Face To Face", "Tele-Conference", "Video-Conference", "Document Share",
        "Net Meeting",     "Other"};
    return kTypes;
}

const std::vector<std::string> &party_types() {
    static const std::vector<std::string> kTypes{
        "Christmas Party",  "Product Release Party", "Retirement Party", "Award Ceremony", "Birthday Party",
        "Going Away Party", "Welcome Back Party",    "Boat Cruise",      "Dinner Party",   "Other"};
    return kTypes;
}

// A negative position or one at or past the end gives an empty string rather than throwing.
std::string type_name_at(const std::vector<std::string> &list, int position) {
    if (position < 0 || position >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(position)];
}

// An end equal to the start is allowed. Only the end is tested against the bound, since start is
// at most end.
bool valid_event_range(DateTime start, DateTime end) {
    constexpr double kYear10000 = 2958466.0; // 1 January 10000
    return storable(start, end) && end.days >= start.days && end.days < kYear10000;
}

namespace {

// Exact comparison of the four fields; colour and any other fields are ignored.
bool same_event(const TimeItem &a, const TimeItem &b) {
    return a.start == b.start && a.end == b.end && a.text == b.text && a.kind == b.kind;
}

// The position of `shown` in `items`: `hint` when it still holds that event,
// else the first equal event.
std::optional<std::size_t> find_event(const std::vector<TimeItem> &items, std::size_t hint,
                                      const TimeItem &shown) {
    if (hint < items.size() && same_event(items[hint], shown))
        return hint;
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const TimeItem &i) { return same_event(i, shown); });
    if (it == items.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - items.begin());
}

std::string month_file_of(Base base, DateTime t) {
    const DateTimeFields f = t.fields();
    return month_file_path(base, f.year, f.month);
}

} // namespace

// Validation comes first, so a refused change leaves both files untouched.
EventChange replace_event(Base base, std::size_t position, const TimeItem &shown, const TimeItem &changed) {
    if (!valid_event_range(changed.start, changed.end))
        return EventChange::refused;
    // from and to compare equal exactly when both starts fall in the same calendar month.
    const std::string from = month_file_of(base, shown.start), to = month_file_of(base, changed.start);
    bool found = false;
    update_time_items(from, [&](std::vector<TimeItem> &items) {
        const auto at = find_event(items, position, shown);
        if (!at)
            return false;
        found = true;
        // Within one month the item is overwritten in place and keeps its position. A move erases
        // it here and appends it to the target file's end below.
        if (from == to)
            items[*at] = changed;
        else
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    });
    // A vanished event stops here, so the target month is never written.
    if (!found)
        return EventChange::gone;
    if (from != to) {
        // Only the target folder may be missing; the source file held the event.
        platform::make_folders(data_path(base, kMonthFolder));
        update_time_items(to, [&](std::vector<TimeItem> &items) {
            items.push_back(changed);
            return true;
        });
    }
    return EventChange::done;
}

// Uses the same lookup as replace_event: position first, then the first equal item.
EventChange delete_event(Base base, std::size_t position, const TimeItem &shown) {
    bool found = false;
    update_time_items(month_file_of(base, shown.start), [&](std::vector<TimeItem> &items) {
        const auto at = find_event(items, position, shown);
        if (!at)
            return false;
        found = true;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    });
    return found ? EventChange::done : EventChange::gone;
}

// Worked case for March: an item from the 14th at 18:00 to the 17th at 00:00 gives from 13.75 and
// to 16.0 days after the 1st. Then d0 is 13 and d1 is ceil(16)-1 = 15, which marks days 14, 15 and
// 16.
std::vector<int> event_days(const std::vector<TimeItem> &items, int year, int month) {
    const double first = DateTime::from_date(year, month, 1).days;
    // December's month end is January of the next year, so the month number never reaches 13.
    const double after =
        month == 12 ? DateTime::from_date(year + 1, 1, 1).days : DateTime::from_date(year, month + 1, 1).days;
    // Index 0 is unused; days 1 to 31 map to indexes 1 to 31.
    std::vector<bool> marked(32, false);
    for (const TimeItem &item : items) {
        if (std::isnan(item.start.days) || std::isnan(item.end.days))
            continue;
        const double from = std::max(item.start.days, first);
        // An end at midnight belongs to the day before; an empty item marks its day.
        const double to = std::min(std::max(item.end.days, item.start.days), after);
        // Skips items wholly after the month or ending before it. It also skips an item that
        // starts earlier and ends exactly at the month's midnight start, which would otherwise
        // mark day 1.
        if (from >= after || to < first || (to == first && item.start.days < first))
            continue;
        const int d0 = static_cast<int>(std::floor(from - first));
        // For a zero-length item d1 falls one below d0. The max below restores it, so the item
        // still marks its own day.
        int d1 = static_cast<int>(std::ceil(to - first)) - 1;
        d1 = std::max(d0, d1);
        // The d < 31 cap keeps index d+1 within the 32 entries.
        for (int d = d0; d <= d1 && d < 31; ++d)
            marked[static_cast<std::size_t>(d + 1)] = true;
    }
    std::vector<int> days;
    for (int d = 1; d <= 31; ++d)
        if (marked[static_cast<std::size_t>(d)])
            days.push_back(d);
    return days;
}

namespace {

// A decimal number of at most four digits, blanks around it allowed.
std::optional<int> small_number(std::string_view text) {
    // Spaces and tabs are trimmed from both ends: " 25 " gives 25, and a blank or empty line gives
    // nullopt.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Four digits at most keep value under 10000, so the int cannot overflow.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::vector<StandardHoliday> parse_standard_holidays(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // A final line without a newline is kept. A trailing newline adds no empty line, because the
    // loop ends when the input is used up.
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
    }
    std::vector<StandardHoliday> out;
    for (std::size_t r = 0; r < kMaxHolidayRecords && r * 4 < lines.size(); ++r) {
        const auto line = [&](std::size_t i) {
            return r * 4 + i < lines.size() ? lines[r * 4 + i] : std::string_view();
        };
        const auto month = small_number(line(0)), day = small_number(line(1));
        if (!month || !day)
            continue;
        out.push_back({*month, *day, std::string(line(2)), std::string(line(3))});
    }
    return out;
}

std::vector<StandardHoliday> load_standard_holidays(Base base) {
    const std::string path = settings_path(base, kStandardHolidaysFile);
    std::string bytes;
    // When the file is missing it is created empty and bytes stays empty, so the result is an
    // empty list.
    if (!platform::read_file_if_exists(path, bytes)) {
        platform::make_folders(data_path(base, kIniFolder));
        platform::write_file_atomic(path, "");
    }
    return parse_standard_holidays(bytes);
}

// Keeps the order of `all`; no date check, so an impossible date simply matches nothing.
std::vector<StandardHoliday> holidays_on(const std::vector<StandardHoliday> &all, int month, int day) {
    std::vector<StandardHoliday> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const StandardHoliday &h) { return h.month == month && h.day == day; });
    return out;
}

} // namespace vv::schedule
