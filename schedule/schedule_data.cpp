#include "schedule/schedule_data.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::schedule {
namespace {

constexpr const char *kMonthFolder = "Data\\Schedule\\MonthlyData";

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

bool storable(DateTime start, DateTime end) {
    return start.days >= 0.0 && end.days >= 0.0;
}

} // namespace

std::string month_file_path(Base base, int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("No such month");
    char name[32];
    std::snprintf(name, sizeof name, "\\Sch_y%04d_m%d", year, month);
    return data_path(base, kMonthFolder + std::string(name));
}

std::vector<TimeItem> load_month(Base base, int year, int month) {
    return load_time_items(month_file_path(base, year, month));
}

void save_month(Base base, int year, int month, const std::vector<TimeItem> &items) {
    const std::string path = month_file_path(base, year, month);
    platform::make_folders(data_path(base, kMonthFolder));
    save_time_items(path, items);
}

bool add_event(std::vector<TimeItem> &items, const std::string &text, std::uint8_t kind, DateTime start,
               DateTime end) {
    if (!storable(start, end))
        return false;
    add_time_item(items, text, start, end).kind = kind;
    return true;
}

bool append_event(Base base, const std::string &text, std::uint8_t kind, DateTime start, DateTime end) {
    if (!storable(start, end))
        return false;
    const DateTimeFields f = start.fields();
    const std::string path = month_file_path(base, f.year, f.month);
    platform::make_folders(data_path(base, kMonthFolder));
    update_time_items(path,
                      [&](std::vector<TimeItem> &items) { return add_event(items, text, kind, start, end); });
    return true;
}

std::string tag_safe(std::string_view value) {
    std::string out(value);
    std::replace(out.begin(), out.end(), kTagMark, '!');
    return out;
}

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

bool schedule_flag(Base base, const std::string &key) {
    return setting_to_bool(setting_in(settings_path(base, kScheduleConfigFile), key));
}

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

std::string type_name_at(const std::vector<std::string> &list, int position) {
    if (position < 0 || position >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(position)];
}

} // namespace vv::schedule
