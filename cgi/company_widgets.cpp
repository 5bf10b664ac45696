#include "cgi/company_widgets.h"

namespace vv::cgi {

namespace {

constexpr Colour kBlack = 0x00000000;
constexpr Colour kNavy = 0x00800000;
constexpr Colour kSilver = 0x00C0C0C0;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kLavender = 0x00FFCCCC; // red 204, green 204, blue 255

std::string picture(const std::string& name) { return "<img border=0 src=\"../Images/System/" + name + "\">"; }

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

} // namespace

std::string company_month_calendar(int year, int month, const std::array<std::string, 31>& day_cells,
                                   const std::string& cell_style) {
    CalLinkRec links;
    links.day_content = day_cells;
    links.previous_target = "javascript:prevMonth();";
    links.previous_caption = picture("System_cal_arrow_big_left.gif");
    links.next_target = "javascript:nextMonth();";
    links.next_caption = picture("System_cal_arrow_big_right.gif");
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

    Ttesmon_webstandard_calander calendar(links, data, c);
    calendar.weekday_names = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return calendar.calendar_html();
}

Ttesmon_webstandard_calander company_date_picker(const std::string& name, DateTime today) {
    CalLinkRec links;
    links.previous_caption = "<span class=vv-cal-arrow>&lt;</span>";
    links.next_caption = "<span class=vv-cal-arrow>&gt;</span>";
    CalDataRec data;
    data.date = today;
    data.name = data.id = name;
    return Ttesmon_webstandard_calander(links, data, company_colours(true));
}

JScriptCalData company_picker_options(const std::string& name, bool large) {
    JScriptCalData o;
    o.name = name;
    o.date_variable = name + "Date";
    o.on_change = "onCalChange";
    o.large = large;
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

} // namespace vv::cgi
