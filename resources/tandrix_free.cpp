// "Find a Free Resource": which resources have no booking in a period, by
// the booking's own conflict rule over the month files a booking check reads,
// and a "Book it" button that carries resource and period into the booking
// form.
#include <algorithm>

#include "cgi/cgi_request.h"
#include "cgi/company_widgets.h"
#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {

namespace {

// The period fields the booking form carries, in its own forms.
constexpr const char *kPeriodFields[] = {"frm_fromdated", "frm_fromdatem", "frm_fromdatey", "frm_fromtimeh",
                                         "frm_fromtimem", "frm_todated",   "frm_todatem",   "frm_todatey",
                                         "frm_totimeh",   "frm_totimem"};

// Only the value is escaped. Every name passed here in this file is one of the fixed field names.
std::string hidden(const std::string &name, const std::string &value) {
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + cgi::html_escape(value) + "\">";
}

// The button that opens the booking form's third step ("Who") for the
// resource at `position` and the period of the request.
std::string book_it(std::size_t position) {
    // The resource travels as its 1-based list position (position + 1), the form resource_position
    // reads back.
    std::string form =
        "<form method=\"post\" action=\"tandrix.exe?page=nrb3\" accept-charset=\"windows-1252\">" +
        hidden("frm_resource_name", std::to_string(position + 1));
    // Each period field is passed on as the number int_from_text reads from it, not as the raw
    // request text.
    for (const char *name : kPeriodFields)
        form += hidden(name, std::to_string(int_from_text(cgi::form_field(name, cgi::form_text))));
    return form + "<input class=\"vv-button\" type=\"submit\" value=\"Book it\"></form>";
}

// One table row for a free resource: a 20-pixel picture cell (left empty when there is no web
// picture), then the escaped name and description, then the booking button.
std::string free_row(const Run &run, std::size_t position, bool can_book) {
    const auto &resource = run.resources[position];
    std::string row = "<tr valign=\"top\"><td width=\"20\">";
    if (!resource.web_picture.empty())
        row += "<img src=\"" + cgi::html_escape(picture_link(resource.web_picture)) +
               "\" width=\"20\" height=\"20\" border=\"0\" alt=\"\">";
    row += "</td><td><span class=\"color_style1\"><b>" + cgi::html_escape(resource.name) +
           "</b></span><div class=\"color_style2 vv-res-desc\">" + cgi::html_escape(resource.description) +
           "</div></td><td align=\"right\">";
    // Without `can_book` the last cell stays empty, so the free list is still shown, just with no
    // way to book from it.
    if (can_book)
        row += book_it(position);
    return row + "</td></tr>";
}

// Messages go through html_escape, so resource names inside them cannot add markup.
std::string say(const std::string &text) {
    return "<div class=\"vv-note\">" + cgi::html_escape(text) + "</div>";
}

} // namespace

// The booking folder is listed once, and the names are handed to every resource's file search. A
// resource is free only when all its files meeting the period were read and none holds a
// conflicting plausible booking.
FreeSearch free_resources(const Run &run, DateTime start, DateTime end) {
    FreeSearch found;
    std::vector<std::string> folder_names;
    try {
        folder_names = run.store.booking_folder_names();
    } catch (const EInOutError &) { // no resource can be told free
        // With no folder listing, no resource can be judged, so every position goes to
        // `unreadable` and `free` stays empty.
        for (std::size_t i = 0; i < run.resources.size(); ++i)
            found.unreadable.push_back(i);
        return found;
    }
    for (std::size_t i = 0; i < run.resources.size(); ++i) {
        const std::string &name = run.resources[i].name;
        try {
            bool busy = false;
            // These are the month files that can hold a booking meeting start..end, including
            // earlier months, as the booking check itself reads them.
            for (const auto &file : run.store.booking_files_meeting(name, start, end, folder_names)) {
                const auto items = run.store.load_bookings(file.path);
                // periods_conflict treats touching periods as free, so a booking ending exactly at
                // `start` leaves the resource free.
                busy = std::any_of(items.begin(), items.end(), [&](const TimeItem &item) {
                    return resources::plausible_period(item) &&
                           resources::periods_conflict(start, end, item.start, item.end);
                });
                // One conflicting booking is enough, so the remaining files of this resource are
                // not read.
                if (busy)
                    break;
            }
            // A resource counts as free only when every file meeting the period was read without
            // an error.
            if (!busy)
                found.free.push_back(i);
        } catch (const EInOutError &) {
            // A read error for one resource puts it in `unreadable`, not `free`. The loop then
            // goes on with the next resource.
            found.unreadable.push_back(i);
        }
    }
    return found;
}

// Picking a start but no end, or the other way round, gets a reason. Both fields empty means no
// search yet.
std::string free_resources_answer(const Run &run, bool can_book) {
    // Before the first search the form carries no period at all.
    if (cgi::form_field("frm_fromdated", cgi::form_text).empty() &&
        cgi::form_field("frm_todated", cgi::form_text).empty())
        return "";
    // Each moment is built from the prefix's day, month, year, hour and minute fields. Anything
    // missing or not a real moment gives no value.
    const auto start = cgi::picked_moment(cgi::form_text, "frm_from");
    const auto end = cgi::picked_moment(cgi::form_text, "frm_to");
    if (!start)
        return say("Please pick the day and the time the period starts.");
    if (!end)
        return say("Please pick the day and the time the period ends.");
    // Equal start and end pass this check, so a zero-length period is searched too.
    if (!at_or_before(*start, *end))
        return say("The period ends before it starts.");

    // Both lists hold list positions in list order, so the rows follow the resource list.
    const FreeSearch found = free_resources(run, *start, *end);
    std::string html = "<p class=\"color_style1\">Free from <span class=\"color_style2\">" +
                       event_date_time_text(*start) + "</span> until <span class=\"color_style2\">" +
                       event_date_time_text(*end) + "</span>:</p>";
    if (found.free.empty()) {
        html += say("No resource is free for the whole of that time.");
    } else {
        html += "<table class=\"vv-free\" width=\"100%\" cellspacing=0 cellpadding=4>";
        for (const std::size_t i : found.free)
            html += free_row(run, i, can_book);
        html += "</table>";
    }
    // Resources whose files could not be read are named after the table or note. They appear in
    // neither the free list nor as busy.
    for (const std::size_t i : found.unreadable)
        html += say("The bookings of " + run.resources[i].name + " could not be read; it is left out.");
    return html;
}

} // namespace vv::tandrix
