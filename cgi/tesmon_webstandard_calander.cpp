/*
 * Renders one month as an HTML table from three setting records held by value, plus the public
 * name arrays and header flags. calendar_html takes the shown month from data.date and writes the
 * header, a weekday row and always six week rows, taking each day's content and click script from
 * links. picker_html rewrites those settings in place for a small or large date picker and then
 * calls calendar_html, so it changes what later calls draw. picker_data names its script variables
 * after data.name, while picker_script's functions look them up by the table's id, so a picker
 * needs name and id to be equal, as the tests set them.
 */
#include "cgi/tesmon_webstandard_calander.h"

#include <cmath>
#include <utility>

#include "cgi/tesmon_standard_servertags.h"

namespace vv::cgi {
namespace {

// The shown date's fields; a value that is no date at all (not finite, or
// outside the years 1 to 9999) stands for today.
DateTimeFields shown_fields(DateTime date) {
    constexpr double kFirstDay = -693593.0; // 1 January 0001
    constexpr double kLastDay = 2958466.0;  // after 31 December 9999
    // A NaN fails every comparison, so the finiteness test must come first. The range is
    // half-open, so kLastDay itself already falls back to today.
    if (!std::isfinite(date.days) || date.days < kFirstDay || date.days >= kLastDay)
        return DateTime::now().fields();
    return date.fields();
}

// Turns a colour into one CSS declaration, for example 0x00FFFFFF gives
// "background-color:#FFFFFF;". Cell styles stack several of these, and the later one wins.
std::string background_style(Colour c) {
    return "background-color:" + colour_to_html(c) + ";";
}

// An empty target leaves the caption as plain HTML with no link, which is how the header shows an
// arrow that has no action.
std::string linked(const std::string &target, const std::string &caption) {
    return target.empty() ? caption : html_link(target, caption);
}

} // namespace

Ttesmon_webstandard_calander::Ttesmon_webstandard_calander(const CalLinkRec &link_rec,
                                                           const CalDataRec &data_rec,
                                                           const CalColRec &colour_rec)
    : links(link_rec), data(data_rec), colours(colour_rec) {}

// Options carry the numbers 1 to 12 as values and month_names as text, and only the option equal
// to month is marked selected. month_action goes into the double-quoted onchange attribute as
// given.
std::string Ttesmon_webstandard_calander::month_list(int month) const {
    std::string list = "<select name=\"frm_month\" onchange=\"" + links.month_action + "\">";
    for (int m = 1; m <= 12; ++m) {
        list += m == month ? "<option selected value=" : "<option value=";
        list += std::to_string(m) + ">" + month_names[static_cast<std::size_t>(m - 1)] + "</option>";
    }
    return list + "</select>";
}

// A first_year below 100 means no range was set, so the list spans the shown year ±5 and last_year
// is ignored: 2003 gives 1998..2008, which is 11 options. A reversed range is swapped, so
// 2010..2000 lists 2000..2010. A given range need not hold the shown year, and then no option is
// selected.
std::string Ttesmon_webstandard_calander::year_list(int year) const {
    int first = data.first_year, last = data.last_year;
    if (first < 100) {
        first = year - 5;
        last = year + 5;
    } else if (last < first) {
        std::swap(first, last);
    }
    std::string list = "<select name=\"frm_year\" onchange=\"" + links.year_action + "\">";
    for (int y = first; y <= last; ++y) {
        list += y == year ? "<option selected value=" : "<option value=";
        list += std::to_string(y) + ">" + std::to_string(y) + "</option>";
    }
    return list + "</select>";
}

// Builds one table row holding a borderless three-cell table. The previous arrow sits on the left,
// month and year in the centre (select lists, or plain text when plain_header is set), and the
// next arrow on the right.
std::string Ttesmon_webstandard_calander::header_row(int year, int month) const {
    // The tests compare these bytes exactly, including the double space before bordercolor and the
    // space before the closing bracket.
    std::string row = "<tr bgcolor=" + colour_to_html(colours.header_background) + " style=\"border:0;\" " +
                      " bordercolor=" + colour_to_html(colours.header_border_colour) + " height=1 " + ">";
    row += "<td colspan=7 align=center style=\"padding-top:3;padding-bottom:4;\">";
    row += "<table border=0 cellspacing=0 cellpadding=0 width=100%><tr>";
    row += "<td align=left valign=center><nobr>&nbsp;" +
           linked(links.previous_target, links.previous_caption) + "</nobr>" + "</td>";
    row += "<td align=center valign=center><nobr>";
    row += plain_header ? month_names[static_cast<std::size_t>(month - 1)] : month_list(month);
    row += "&nbsp;";
    row += plain_header ? std::to_string(year) : year_list(year);
    row += "</nobr></td>";
    row += "<td align=right valign=center >" + std::string("<nobr>") +
           linked(links.next_target, links.next_caption) + "&nbsp;</nobr></td>";
    row += "</tr></table>" + std::string("</td>") + "</tr>";
    return row;
}

std::string Ttesmon_webstandard_calander::calendar_html() const {
    const DateTimeFields shown = shown_fields(data.date);
    const int year = shown.year, month = shown.month, selected_day = shown.day;
    // day_of_week() - 1 is used as the column of the 1st, where 0 is the first weekday column.
    // April 2003 starts on a Tuesday, which gives 2.
    const int first_weekday = DateTime::from_date(year, month, 1).day_of_week() - 1;
    const int length = days_in_month_of(year, month);
    const std::string border_style = colours.show_cell_borders ? "" : "border-width:0;";
    const std::string cell_style = colours.cell_style + border_style;
    // Cell sizes are the table size split into 7 columns and 6 rows, then rounded. 700×300 gives
    // 100×50, and the small picker's 150×110 gives 21×18 (from 21.4 and 18.3).
    const std::string cell_width = std::to_string(std::lround(colours.width / 7.0));
    const std::string cell_height = std::to_string(std::lround(colours.height / 6.0));
    const std::string day_background = colour_to_html(colours.day_background);

    std::string html =
        "<table border=1px cellspacing=0 cellpadding=0 width=" + colours.width_text +
        " height=" + colours.height_text + " bordercolor=" + colour_to_html(colours.border_colour) +
        " name=" + data.name + " id=" + data.id +
        " style=\"border-collapse:" + (colours.collapse_borders ? "collapse" : "seperate") + ";\">";
    // Without the header the weekday row follows the table tag directly, and neither month nor
    // year list is written.
    if (!no_header)
        html += header_row(year, month);

    html += "<tr height=1>";
    for (const std::string &weekday : weekday_names) {
        html += "<td align=center valign=center style=\"" + border_style + "\" bgcolor=\"" +
                colour_to_html(colours.weekday_background) + "\">" + weekday + "</td>";
    }
    html += "</tr>";

    // Six week rows are always written so a picker's script finds them as the table's last six and
    // can show or hide them. A row is hidden when its first position, (row - 1) * 7, is at or past
    // first_weekday + length. February 2015 (first 0, 28 days) hides rows 5 and 6, while March
    // 2003 (first 6, 31 days, 37) hides none.
    for (int row = 1; row <= 6; ++row) {
        const bool empty_row = (row - 1) * 7 >= first_weekday + length;
        html += std::string("<tr style=\"") + (empty_row ? "display:none;" : "") + "\">";
        for (int column = 1; column <= 7; ++column) {
            // The day is the grid position minus the column of the 1st. In April 2003
            // (first_weekday 2), row 1 column 3 is day 1, and columns 1 and 2 give 0 and -1, which
            // are outside the month.
            const int day = (row - 1) * 7 + column - first_weekday;
            const bool inside = day >= 1 && day <= length;
            const std::string background =
                background_style(inside ? colours.day_background : colours.outside_background);
            std::string highlight;
            // The special-day colour is assigned after the selected-day colour, so when both match
            // the special colour wins. special_day -100 matches no day.
            if (inside && day == selected_day && colours.mark_selected_day)
                highlight = background_style(colours.selected_colour);
            if (inside && day == colours.special_day)
                highlight = background_style(colours.special_colour);
            // Actions and contents are read only for days 1..length, so entries past the month's
            // end, such as day 31 of April, never appear.
            const std::string action = inside ? links.day_action[static_cast<std::size_t>(day - 1)] : "";
            // With numbered cells the action becomes a link around the cell's inner table, so the
            // span gets no onclick and a default cursor.
            const bool clickable = !action.empty() && !colours.numbered_cells;
            const std::string cursor = clickable ? "cursor:hand;" : "cursor:default;";

            // The bgcolor attribute is day_background for every cell. Outside cells differ only
            // through the background declaration in the style, and highlight comes last so its
            // background-color overrides the plain one.
            html += "<td width=" + cell_width + " height=" + cell_height + " bgcolor=" + day_background +
                    " style=\"" + cell_style + background + cursor + highlight + "\">";
            html += "<span onclick=\"" + (clickable ? action : std::string()) +
                    "\" style=\"width:100%;height:100%;" + cell_style + extra_span_style_ + background +
                    cursor + highlight + "\">";
            if (inside) {
                const std::string &content = links.day_content[static_cast<std::size_t>(day - 1)];
                // A numbered cell holds a small table: the day number sits in a narrow cell with
                // right and bottom borders, and the content fills a two-row cell beside it. The
                // table is wrapped in a link, with the action as href, only when there is an
                // action.
                if (colours.numbered_cells) {
                    std::string table =
                        "<table height=100% width=100% border=0 cellpadding=0 cellspacing=0 style=\"" +
                        cursor + "\">";
                    table +=
                        "<tr><td width=1 bgcolor=" + colour_to_html(colours.day_number_background) +
                        " style=\"padding-right:2;padding-left:2;border-right:1 solid black;border-bottom:1 "
                        "solid black\">" +
                        std::to_string(day) + "</td>";
                    table += "<td rowspan=2 width=100% height=100% style=\"" + cell_style + highlight +
                             "\">" + content + "</td></tr>";
                    table += "<tr><td>&nbsp;</td></tr></table>";
                    html += action.empty() ? table : html_link(action, table);
                } else {
                    html += content;
                }
            }
            html += "</span></td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// Rewrites the size, name and link settings for a picker and draws it; the changes stay on the
// object. The large picker takes its size from options and pads its spans. The small one has a
// fixed 150×110 size, one-letter weekdays, three-letter months, and no special day or numbered
// cells. Each call appends the centring to cell_style again.
std::string Ttesmon_webstandard_calander::picker_html(const JScriptCalData &options) {
    if (options.large) {
        colours.width_text = options.width_text;
        colours.height_text = options.height_text;
        colours.width = options.width;
        colours.height = options.height;
        extra_span_style_ = "padding-top:10;";
        weekday_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        month_names = {"January", "February", "March",     "April",   "May",      "June",
                       "July",    "August",   "September", "October", "November", "December"};
    } else {
        weekday_names = {"S", "M", "T", "W", "T", "F", "S"};
        month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        colours.width = 150;
        colours.height = 110;
        colours.width_text = "150";
        colours.height_text = "110";
        colours.special_day = -100;
        colours.numbered_cells = false;
        extra_span_style_.clear();
    }
    // Every generated script call passes the table as document.all.<id>, so data.id is what ties
    // the links to the drawn table.
    const std::string self = "document.all." + data.id;
    // All 31 days get an action and their number as content, and calendar_html shows only those up
    // to the month's length. With no_day_links every action is empty, so no day cell is clickable.
    for (int d = 1; d <= 31; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        links.day_action[i] =
            options.no_day_links ? "" : "javascript:setCalDay(" + self + "," + std::to_string(d) + ");";
        links.day_content[i] = std::to_string(d);
    }
    colours.cell_style += "vertical-align:center;text-align:center;";
    links.previous_target = "javascript:setCalPrevMonth(" + self + ");";
    links.next_target = "javascript:setCalNextMonth(" + self + ");";
    links.month_action = "javascript:setCalMonthYear(" + self + ");";
    // Both lists call setCalMonthYear, which reads both lists to redraw the month.
    links.year_action = links.month_action;
    return calendar_html();
}

// Declares the picker's five globals, each prefixed with data.name. Date holds the picked date,
// and LastDay -1 means no day has been picked yet. LastLink keeps the picked day's saved click
// handler, and ShowToday and TodayCol come from mark_selected_day and selected_colour. This goes
// once per picker, and picker_script once per page.
std::string Ttesmon_webstandard_calander::picker_data() const {
    const std::string &n = data.name;
    return "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"
           "var " +
           n +
           "Date = new Date(0,0,0);\n"
           "var " +
           n +
           "LastDay = -1;\n"
           "var " +
           n +
           "LastLink = \"\";\n"
           "var " +
           n + "ShowToday = " + (colours.mark_selected_day ? "true" : "false") +
           ";\n"
           "var " +
           n + "TodayCol = \"" + colour_to_html(colours.selected_colour) +
           "\";\n"
           "//--></SCRIPT>";
}

// The script redraws the month in the browser from the two lists. setCalMonthYear rebuilds the
// year list as the shown year ±5, paints outside cells black and days white, outlines today, and
// paints the picked day red. setCalColor with link true saves the span's handler in LastLink and
// removes it; with link false it restores that handler. calStep wraps the month, so stepping
// forward from December shows January of the next year.
std::string Ttesmon_webstandard_calander::picker_script(const JScriptCalData &options) const {
    // A non-empty on_change is called at the end of setCalDay. The typeof test lets a page that
    // defines no such function still pick days.
    const std::string on_change =
        options.on_change.empty()
            ? std::string()
            : "  if (typeof " + options.on_change + " == \"function\") " + options.on_change + "(cal);\n";
    // The picker's element structure is the one calendar_html writes: the
    // month and year lists are the two select elements of the header, the six
    // week rows are the table's last six rows, and each day cell holds one
    // span that carries the click action.
    return R"JS(<SCRIPT LANGUAGE="JavaScript"><!--
function isLeapYear(y) { return new Date(y, 1, 29).getDate() == 29; }
function getDaysInMonth(aDate) { return new Date(aDate.getFullYear(), aDate.getMonth() + 1, 0).getDate(); }
function calGet(cal, what) { return window[cal.id + what]; }
function calSet(cal, what, value) { window[cal.id + what] = value; }
function calLists(cal) { var s = cal.getElementsByTagName("select"); return { month: s[0], year: s[1] }; }
function calShown(cal) {
  var l = calLists(cal);
  return { month: parseInt(l.month.value, 10), year: parseInt(l.year.value, 10) };
}
function calWeekRow(cal, r) { return cal.rows[cal.rows.length - 6 + r]; }
function calCellAt(cal, p) { return calWeekRow(cal, Math.floor(p / 7)).cells[p % 7]; }
function calFirstWeekday(cal) { var s = calShown(cal); return new Date(s.year, s.month - 1, 1).getDay(); }
function calDayCell(cal, day) { return calCellAt(cal, calFirstWeekday(cal) + day - 1); }
function calPaint(cell, color) {
  var span = cell.getElementsByTagName("span")[0];
  cell.style.backgroundColor = color;
  if (span) span.style.backgroundColor = color;
  return span;
}
function calSetYearList(list, year) {
  list.options.length = 0;
  for (var y = year - 5; y <= year + 5; y++) list.options.add(new Option(String(y), String(y)));
  list.selectedIndex = 5;
}
function calIsToday(cal, day) {
  var s = calShown(cal), t = new Date();
  return t.getFullYear() == s.year && t.getMonth() == s.month - 1 && t.getDate() == day;
}
function calDayClick(cal, day) { return function () { setCalDay(cal, day); }; }
function setCalMonthYear(cal) {
  var s = calShown(cal);
  calSet(cal, "LastDay", -1);
  calSet(cal, "LastLink", "");
  calSetYearList(calLists(cal).year, s.year);
  var first = new Date(s.year, s.month - 1, 1).getDay();
  var length = getDaysInMonth(new Date(s.year, s.month - 1, 1));
  for (var p = 0; p < 42; p++) {
    var cell = calCellAt(cal, p), day = p - first + 1;
    var span = cell.getElementsByTagName("span")[0];
    if (day < 1 || day > length) {
      calPaint(cell, "#000000");
      span.innerHTML = "";
      span.onclick = null;
      span.style.cursor = "default";
    } else {
      calPaint(cell, "#FFFFFF");
      span.innerHTML = String(day);
      span.onclick = calDayClick(cal, day);
      span.style.cursor = "pointer";
    }
    // Today stays marked whatever its colour (picked days are painted red).
    var today = day >= 1 && day <= length && calIsToday(cal, day);
    span.style.fontWeight = today ? "bold" : "";
    span.style.outline = today ? "2px solid #000080" : "";
    span.style.outlineOffset = today ? "-2px" : "";
    span.title = today ? "Today" : "";
  }
  for (var r = 4; r < 6; r++) calWeekRow(cal, r).style.display = r * 7 < first + length ? "" : "none";
  var t = new Date();
  if (calGet(cal, "ShowToday") && t.getFullYear() == s.year && t.getMonth() == s.month - 1)
    setCalColor(cal, t.getDate(), calGet(cal, "TodayCol"), false);
  var d = calGet(cal, "Date");
  if (d && d.getFullYear() == s.year && d.getMonth() == s.month - 1) {
    setCalColor(cal, d.getDate(), "red", true);
    calSet(cal, "LastDay", d.getDate());
  }
}
function setCalColor(cal, day, color, link) {
  if (day < 0) return;
  var span = calPaint(calDayCell(cal, day), color);
  if (!span) return;
  if (link) {
    calSet(cal, "LastLink", span.onclick);
    span.onclick = null;
    span.style.cursor = "default";
  } else if (calGet(cal, "LastLink")) {
    span.onclick = calGet(cal, "LastLink");
    span.style.cursor = "pointer";
  }
}
function setCalDay(cal, day) {
  var s = calShown(cal);
  calSet(cal, "Date", new Date(s.year, s.month - 1, day));
  var last = calGet(cal, "LastDay");
  if (last > 0) {
    var today = calGet(cal, "ShowToday") && calIsToday(cal, last);
    setCalColor(cal, last, today ? calGet(cal, "TodayCol") : "#FFFFFF", false);
  }
  setCalColor(cal, day, "red", true);
  calSet(cal, "LastDay", day);
)JS" + on_change +
           R"JS(}
function calStep(cal, step) {
  var s = calShown(cal), l = calLists(cal);
  var m = s.month - 1 + step, y = s.year;
  if (m > 11) { m = 0; y++; }
  if (m < 0) { m = 11; y--; }
  l.month.selectedIndex = m;
  calSetYearList(l.year, y);
  setCalMonthYear(cal);
}
function setCalNextMonth(cal) { calStep(cal, 1); }
function setCalPrevMonth(cal) { calStep(cal, -1); }
//--></SCRIPT>)JS";
}

} // namespace vv::cgi
