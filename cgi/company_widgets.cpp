/*
 * Builds the site's calendar and time-list widgets over one shared colour scheme, and turns the
 * date and time fields a picker leaves in a form back into a DateTime. company_colours is the base
 * every calendar here starts from; the month view then sizes it and marks today, while the pickers
 * keep its selected-day mark. picked_fields, real_day and the two picked_ functions form a chain:
 * parse the fields, correct the month and hour, check the ranges, then convert.
 */
#include "cgi/company_widgets.h"

#include <cstdint>

#include "cgi/cgi_request.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::cgi {

namespace {

constexpr Colour kBlack = 0x00000000;
constexpr Colour kNavy = 0x00800000;
constexpr Colour kSilver = 0x00C0C0C0;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kLavender = 0x00FFCCCC; // red 204, green 204, blue 255
constexpr Colour kToday = 0x00D5F6FF;    // red 255, green 246, blue 213

// The shared look; mark_selected_day is false for the month view and true for the date pickers.
CalColRec company_colours(bool mark_selected_day) {
    CalColRec c;
    c.border_colour = c.header_border_colour = c.outside_background = kBlack;
    c.header_background = kNavy;
    c.weekday_background = c.day_number_background = kSilver;
    c.day_background = kWhite;
    c.selected_colour = kLavender;
    c.mark_selected_day = mark_selected_day;
    c.special_day = -100;
    c.collapse_borders = true;
    c.show_cell_borders = false;
    return c;
}

// The picked fields as numbers; wide enough that the month and hour
// corrections cannot overflow.
struct Picked {
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The month gets +1 and the hour -1 to undo the script's encoding, so datem=2 and timeh=10 give
// March and 9 o'clock.
Picked picked_fields(const std::string& form, const std::string& prefix) {
    auto number = [&](const char* name) -> std::int64_t {
        return int_from_text(form_field(prefix + name, form));
    };
    Picked p;
    p.day = number("dated");
    p.month = number("datem") + 1;
    p.year = number("datey");
    p.hour = number("timeh") - 1;
    p.minute = number("timem");
    return p;
}

// The range checks run before the casts, so each value handed to valid_date fits in an int;
// valid_date then decides the days the ranges let through, such as day 31 of month 4.
bool real_day(const Picked& p) {
    return p.year >= 1 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= 31 &&
           valid_date(static_cast<int>(p.year), static_cast<int>(p.month), static_cast<int>(p.day));
}

} // namespace

std::string system_picture(const std::string& name) {
    return "<img border=0 src=\"../Images/System/" + name + "\">";
}

std::string company_month_calendar(int year, int month, const std::array<std::string, 31>& day_cells,
                                   const std::string& cell_style, DateTime today) {
    CalLinkRec links;
    links.day_content = day_cells;
    links.previous_target = "javascript:prevMonth();";
    links.previous_caption = system_picture("System_cal_arrow_big_left.gif");
    links.next_target = "javascript:nextMonth();";
    links.next_caption = system_picture("System_cal_arrow_big_right.gif");
    links.month_action = links.year_action = "javascript:loadMonthYear();";

    CalDataRec data;
    data.date = DateTime::from_date(year, month, 1);
    data.name = data.id = "compcal";

    CalColRec c = company_colours(false);
    c.width = 2000;
    c.width_text = "95%";
    c.height = 340;
    c.height_text = "85%";
    c.numbered_cells = true;
    c.cell_style = cell_style;
    const DateTimeFields now = today.fields();
    // Only when today falls in the shown month does special_day change; otherwise it keeps the
    // value company_colours set.
    if (now.year == year && now.month == month) {
        c.special_day = now.day;
        c.special_colour = kToday;
    }

    Ttesmon_webstandard_calander calendar(links, data, c);
    // Full weekday names are assigned after construction.
    calendar.weekday_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return calendar.calendar_html();
}

Ttesmon_webstandard_calander company_date_picker(const std::string& name, DateTime today) {
    CalLinkRec links;
    links.previous_caption = "<span class=vv-cal-arrow>&lt;</span>";
    links.next_caption = "<span class=vv-cal-arrow>&gt;</span>";
    CalDataRec data;
    // The picker opens on the month of today, whereas the month view always starts on day 1.
    data.date = today;
    data.name = data.id = name;
    return Ttesmon_webstandard_calander(links, data, company_colours(true));
}

JScriptCalData company_picker_options(const std::string& name, bool large) {
    JScriptCalData o;
    o.name = name;
    // Page scripts find the picked date under the picker's name plus Date, for example cal1Date.
    o.date_variable = name + "Date";
    o.on_change = "onCalChange";
    o.large = large;
    // The large form sets its size both as numbers and as texts; the small form keeps
    // JScriptCalData's own sizes.
    if (large) {
        o.width = 300;
        o.height = 250;
        o.width_text = "300";
        o.height_text = "250";
    }
    return o;
}

Ttesmon_webstandard_timeselect company_time_list(const std::string& id) {
    TimeSelRec rec;
    rec.width = rec.height = "100%";
    rec.id = id;
    rec.on_change = "onTSChange";
    return Ttesmon_webstandard_timeselect(rec);
}

std::optional<DateTime> picked_day(const std::string& form, const std::string& prefix) {
    const Picked p = picked_fields(form, prefix);
    if (!real_day(p)) return std::nullopt;
    return DateTime::from_date(static_cast<int>(p.year), static_cast<int>(p.month), static_cast<int>(p.day));
}

std::optional<DateTime> picked_moment(const std::string& form, const std::string& prefix) {
    const Picked p = picked_fields(form, prefix);
    // The hour must be 0 to 23, which means timeh 1 to 24; the two trailing fields are passed as
    // 0.
    if (!real_day(p) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59) return std::nullopt;
    return DateTime::from_fields({static_cast<int>(p.year), static_cast<int>(p.month),
                                  static_cast<int>(p.day), static_cast<int>(p.hour),
                                  static_cast<int>(p.minute), 0, 0});
}

} // namespace vv::cgi
