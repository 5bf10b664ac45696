// The calendar feed of one resource's bookings, and the "Subscribe" link of
// the bookings page that leads to it.
#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {

cgi::Feed resource_feed(const Run &run, const resources::Resource &resource) {
    cgi::Feed feed;
    feed.name = resource.name + " Bookings";
    feed.uid_scope = "resource|" + resource.name;
    const auto months = cgi::feed_months(run.now);
    const DateTime first = DateTime::from_date(months.front().year, months.front().month, 1);
    const DateTime last = DateTime::from_date(months.back().year, months.back().month,
                                              days_in_month_of(months.back().year, months.back().month));
    // The month fields give only dates, so `last` is the first moment of the last shown day. One
    // day past it is the end of the checked period, so bookings anywhere on that last day still
    // meet the period.
    const DateTime after_last{last.days + 1.0};
    // Only the month files that can meet the shown months are read. Each one is loaded and
    // filtered on its own.
    for (const auto &file : run.store.booking_files_meeting(resource.name, first, last)) {
        std::vector<TimeItem> items;
        try {
            items = run.store.load_bookings(file.path);
        } catch (const EInOutError &) {
            // A file that fails to load adds one note naming its month and is skipped. Every other
            // month still reaches the feed.
            feed.notes.push_back("The bookings of " + month_name_of(file.month) + " " +
                                 std::to_string(file.year) + " could not be read and are left out.");
            continue;
        }
        for (const TimeItem &item : items) {
            // Bookings without a plausible period, and bookings that do not meet
            // first..after_last, stay out of the feed.
            if (!resources::plausible_period(item) ||
                !resources::periods_conflict(first, after_last, item.start, item.end))
                continue;
            cgi::FeedEvent e;
            e.start = item.start;
            e.end = item.end;
            e.summary = resource.name + " Booking";
            for (const auto &[label, value] : booking_rows(item.text))
                e.description += (e.description.empty() ? "" : "\n") + label + value;
            // The raw booking text travels with the event, next to the summary and description
            // built from it.
            e.stored = item.text;
            feed.events.push_back(std::move(e));
        }
    }
    return feed;
}

std::string resource_feed_address(const resources::Resource &resource) {
    // The resource is named in the query by its name, not by its list position, so the address
    // holds only while the name stays the same.
    return "tandrix.exe?page=ics&resource=" + url_encode_plus(resource.name, true);
}

std::string resource_feed_link(const Run &run) {
    if (run.resources.empty())
        return "";
    const auto position = resource_position(run, cgi::form_field("frm_resourceindex", cgi::form_text));
    // An absent or out-of-range frm_resourceindex falls back to position 0. The empty-list return
    // above keeps that index inside the list.
    const auto &resource = run.resources[position.value_or(0)];
    // The address is HTML-escaped because it sits inside the href attribute.
    return "<a id=\"vv-subscribe\" class=\"black_link\" href=\"" +
           cgi::html_escape(resource_feed_address(resource)) +
           "\" title=\"Paste this address into your calendar program\">Subscribe</a>";
}

} // namespace vv::tandrix
