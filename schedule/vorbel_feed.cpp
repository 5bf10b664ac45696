/*
 * Builds the schedule calendar feed from each month that cgi::feed_months returns for today. For
 * each month it loads the month file, keeps the items whose lowered type is switched on and that
 * start in that month, and turns each into a feed event through describe_event. A month whose load
 * throws EInOutError gets a note instead of events.
 */
#include "schedule/vorbel_feed.h"

#include <map>

#include "foundation/tesmon_standard_functions.h"
#include "platform/ascii.h"
#include "platform/io_error.h"
#include "schedule/schedule_data.h"
#include "schedule/vorbel_pages.h"

namespace vv::schedule {
namespace {

// The summary and description come from describe_event, so the feed titles events the way the
// details page does. Rows are joined label then value, one per line, e.g. "Location : Hall" then
// "Notes : Slides".
cgi::FeedEvent feed_event(const TimeItem &item) {
    const EventDescription said = describe_event(item.text);
    cgi::FeedEvent e;
    e.start = item.start;
    e.end = item.end;
    e.all_day = item.kind == kAllDayEvent;
    e.summary = said.heading;
    for (const auto &[label, value] : said.rows)
        e.description += (e.description.empty() ? "" : "\n") + label + value;
    e.location = tagged_value("location", item.text);
    e.stored = item.text;
    return e;
}

} // namespace

cgi::Feed schedule_feed(DateTime today) {
    cgi::Feed feed;
    feed.name = "Company Schedule";
    feed.uid_scope = "schedule";
    // Caches each lowered type's switch, so event_type_shown runs at most once per type across all
    // months.
    std::map<std::string, bool> shown; // by type: the switches are read once each
    for (const cgi::FeedMonth &m : cgi::feed_months(today)) {
        std::vector<TimeItem> items;
        try {
            items = load_month(Base::Cgi, m.year, m.month);
        } catch (const EInOutError &) {
            feed.notes.push_back("The events of " + month_name_of(m.month) + " " + std::to_string(m.year) +
                                 " could not be read and are left out.");
            continue;
        }
        for (const TimeItem &item : items) {
            // What the month view shows: the site's types that are switched
            // on, in the file of the month they start.
            const std::string type = platform::lowered_ascii(event_type(item.text));
            // On a cache miss, emplace stores event_type_shown's answer and that same answer
            // decides this item.
            const auto known = shown.find(type);
            if (!(known != shown.end()
                      ? known->second
                      : shown.emplace(type, event_type_shown(Base::Cgi, type)).first->second))
                continue;
            const DateTimeFields start = item.start.fields();
            // An item stored in this month's file but starting in another month is skipped, as the
            // month view skips it.
            if (start.year != m.year || start.month != m.month)
                continue;
            feed.events.push_back(feed_event(item));
        }
    }
    return feed;
}

} // namespace vv::schedule
