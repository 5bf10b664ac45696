// The bookings pages: the month calendar of one resource's bookings, the
// details of one booking, and the script block with every booking period of
// a resource (the booking form checks a new period against it).
#include <cstdio>
#include <tuple>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/company_widgets.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {

namespace {

// The month view shows at most this many bookings of a month file.
constexpr std::size_t kMonthViewBookings = 301;

struct Month {
    int year, month;
};

// The month named by frm_month and frm_year; the current month when they
// are absent or not a month of the calendar.
Month shown_month(const Run& run) {
    const auto now = run.now.fields();
    const std::string month_text = cgi::form_field("frm_month", cgi::form_text);
    const int month = int_from_text(month_text), year = int_from_text(cgi::form_field("frm_year", cgi::form_text));
    if (month_text.empty() || month < 1 || month > 12 || year < 1 || year > 9999) return {now.year, now.month};
    return {year, month};
}

// "9:05am", "12:00pm".
std::string clock_text(DateTime d) {
    const auto f = d.fields();
    const int hour = f.hour == 0 ? 12 : f.hour > 12 ? f.hour - 12 : f.hour;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d:%02d%s", hour, f.minute, f.hour < 12 ? "am" : "pm");
    return buf;
}

// "July 04, 2003 09:05:00", a form every browser's Date reads.
std::string script_date_text(DateTime d) {
    const auto f = d.fields();
    char buf[80];
    std::snprintf(buf, sizeof buf, " %02d, %04d %02d:%02d:%02d", f.day, f.year, f.hour, f.minute, f.second);
    return month_name_of(f.month) + buf;
}

struct Entry {
    const TimeItem* item;
    std::size_t position; // in its month file
    Month file;           // the month of that file
    DateTimeFields start; // the start's fields, worked out once
};

int day_key(const DateTimeFields& f) { return f.year * 10000 + f.month * 100 + f.day; }

// Whether a booking lies on the day `key` (year * 10000 + month * 100 + day):
// from its start day to its end day, but not on a day it ends at midnight of
// (unless it starts there too).
bool lies_on(const Entry& entry, int key) {
    const auto end = entry.item->end.fields();
    const int first = day_key(entry.start), last = day_key(end);
    const bool ends_at_midnight = end.hour == 0 && end.minute == 0 && end.second == 0;
    return first <= key && (key < last || (key == last && (!ends_at_midnight || key == first)));
}

// at_or_before on fields already worked out: year to second.
bool start_at_or_before(const DateTimeFields& a, const DateTimeFields& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <=
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// Orders by start: n - 1 passes over the list, each swapping neighbours
// when the later one starts at or before the earlier one (so equal starts
// change places on every pass).
void order_by_start(std::vector<Entry>& entries) {
    for (std::size_t pass = 1; pass < entries.size(); ++pass)
        for (std::size_t j = 1; j < entries.size(); ++j)
            if (start_at_or_before(entries[j].start, entries[j - 1].start)) std::swap(entries[j], entries[j - 1]);
}

std::string detail_row(const std::string& label, const std::string& value_html) {
    return "<tr valign=top><td class=\"line_bottom\" align=right width=1%><span class=\"color_style1\"><nobr>" + label +
           "</nobr></span></td><td class=\"line_bottom\"><span class=\"color_style2\">" + value_html +
           "</span></td></tr>";
}

std::string note(const std::string& text) { return "<p class=\"color_style1\">" + text + "</p>"; }

} // namespace

std::string resource_calendar(const Run& run) {
    const Month month = shown_month(run);
    std::array<std::string, 31> cells;

    // The resource: frm_resourceindex, the first one when that is absent or 0.
    const std::string index_text = cgi::form_field("frm_resourceindex", cgi::form_text);
    const auto position = int_from_text(index_text) == 0 ? resource_position(run, "1")
                                                         : resource_position(run, index_text);
    // The shown month's file and the earlier ones whose bookings may run
    // into the month; each month file's list stays put while entries point in.
    std::vector<std::pair<resources::BookingFile, std::vector<TimeItem>>> files;
    std::string problem;
    if (position) {
        const std::string& name = run.resources[*position].name;
        const int days = days_in_month_of(month.year, month.month);
        try {
            for (const auto& file : run.store.booking_files_meeting(
                     name, DateTime::from_date(month.year, month.month, 1),
                     DateTime::from_date(month.year, month.month, days)))
                files.push_back({file, {}});
        } catch (const EInOutError&) {
            problem = note("The bookings of this month could not be read.");
        }
        for (auto& [file, items] : files) {
            try {
                items = run.store.load_bookings(file.path);
            } catch (const EInOutError&) {
                problem += note("The bookings of " + month_name_of(file.month) + " " + std::to_string(file.year) +
                                " could not be read.");
            }
            if (items.size() > kMonthViewBookings) items.resize(kMonthViewBookings);
        }
    }

    std::vector<Entry> entries;
    for (const auto& [file, items] : files)
        for (std::size_t i = 0; i < items.size(); ++i)
            if (resources::plausible_period(items[i]))
                entries.push_back({&items[i], i, {file.year, file.month}, items[i].start.fields()});
    order_by_start(entries);

    for (const auto& entry : entries) {
        // A booking of another month's file is opened from that file.
        const bool own_file = entry.file.year == month.year && entry.file.month == month.month;
        const std::string action =
            own_file ? "javascript:showBooking(" + std::to_string(entry.position) + ");"
                     : "javascript:showBookingIn(" + std::to_string(entry.position) + "," +
                           std::to_string(entry.file.month) + "," + std::to_string(entry.file.year) + ");";
        for (int day = 1; day <= 31; ++day) {
            if (!lies_on(entry, month.year * 10000 + month.month * 100 + day)) continue;
            cells[static_cast<std::size_t>(day - 1)] +=
                "<table cellspacing=2 cellpadding=0 width=100%><tr><td style=\"font-size:11;\"><a href=\"" + action +
                "\"><nobr>" + clock_text(entry.item->start) + " - " + clock_text(entry.item->end) +
                "</nobr></a></td></tr></table>";
        }
    }
    for (auto& cell : cells)
        cell = cell.empty() ? "&nbsp;"
                            : "<span style=\"width:100%;height:100%;overflow-y:auto;text-overflow:ellipsis;overflow-x:"
                              "hidden;position:absolute;clip: rect(0px 100% 100% 0px)\">" +
                                  cell + "</span>";
    return problem + cgi::company_month_calendar(month.year, month.month, cells,
                                                 "text-align:left;vertical-align:top;font-size:11;", run.now);
}

std::vector<std::pair<std::string, std::string>> booking_rows(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (auto name = resources::booking_name(text); !name.empty()) rows.emplace_back("Signed Out Under : ", std::move(name));
    if (auto notes = resources::booking_notes(text); !notes.empty()) rows.emplace_back("Notes : ", std::move(notes));
    return rows;
}

std::string booking_details(const Run& run) {
    const auto position = resource_position(run, cgi::form_field("frm_resourceindex", cgi::form_text));
    if (!position) return "";
    const std::string month_text = cgi::form_field("frm_month", cgi::form_text);
    const int month = int_from_text(month_text), year = int_from_text(cgi::form_field("frm_year", cgi::form_text));
    if (month < 1 || month > 12 || year < 1 || year > 9999) return "";

    const auto& resource = run.resources[*position];
    std::vector<TimeItem> items;
    try {
        items = run.store.load_bookings(run.store.booking_file_path(resource.name, year, month));
    } catch (const EInOutError&) {
        return note("The bookings of this month could not be read.");
    }
    if (items.empty()) return "";
    const std::int32_t index = int_from_text(cgi::form_field("frm_bookingindex", cgi::form_text));
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return note("There is no such booking.");
    const TimeItem& booking = items[static_cast<std::size_t>(index)];
    if (!resources::plausible_period(booking)) return note("There is no such booking.");

    std::string html = "<table width=95% cellspacing=0 cellpadding=4>";
    html += "<tr><td colspan=2 class=\"line_top_bottom color_style1\"><img "
            "src=\"../Images/System/System_schedule_other_1.gif\" border=0 align=absmiddle>&nbsp;<b>" +
            cgi::html_escape(resource.name + " Booking") + "</b></td></tr>";
    html += detail_row("Start Time :", date_time_text(booking.start));
    html += detail_row("End Time :", date_time_text(booking.end));
    for (const auto& [label, value] : booking_rows(booking.text)) html += detail_row(label, cgi::html_escape_lines(value));
    html += "<tr><td colspan=2 class=\"line_top color_style2\"><a class=\"black_link\" "
            "href=\"javascript:history.go(-1);\"><img "
            "src=\"../Images/System/System_empdir_arrow_left_transparent.gif\" border=0 "
            "align=absmiddle>&nbsp;<b>Back</b></a></td></tr></table>";
    return html;
}

std::string booking_data(const Run& run) {
    std::string js = "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nbookingStartArray = new Array;\nbookingEndArray = new Array;\n";
    std::size_t k = 0;
    if (const auto position = resource_position(run, cgi::form_field("frm_resource_name", cgi::form_text))) {
        for (const auto& file : run.store.booking_files(run.resources[*position].name)) {
            std::vector<TimeItem> items;
            try {
                items = run.store.load_bookings(file.path);
            } catch (const EInOutError&) {
                continue; // a damaged file: storing checks it again and refuses
            }
            for (const auto& item : items) {
                if (!resources::plausible_period(item)) continue;
                ++k;
                js += "bookingStartArray[" + std::to_string(k) + "]=new Date(\"" + script_date_text(item.start) +
                      "\");\n";
                js += "bookingEndArray[" + std::to_string(k) + "]=new Date(\"" + script_date_text(item.end) + "\");\n";
            }
        }
    }
    return js + "var bookingCount = " + std::to_string(k) + ";\n//--></SCRIPT>";
}

} // namespace vv::tandrix
