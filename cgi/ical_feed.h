#pragma once
// Calendar feeds (iCalendar) of the site's dated items: the schedule's
// events and one resource's bookings, for calendar programs to subscribe to.
// The format is built by libical (folding, escaping); this module only turns
// the system's cp1252 texts and local date-times into its terms. Only the
// schedule and resources programs link it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cgi/cgi_program.h"
#include "foundation/date_time.h"

namespace vv::cgi {

// The content type of a feed answer.
inline constexpr const char *kCalendarContentType = "text/calendar; charset=utf-8";

// The months a feed covers: from kFeedMonthsBack before the current month to
// kFeedMonthsAhead after it.
inline constexpr int kFeedMonthsBack = 3;
inline constexpr int kFeedMonthsAhead = 12;

// One item of a feed. Texts are cp1252 as stored.
struct FeedEvent {
    DateTime start, end;
    bool all_day = false; // shown as the day(s) of start .. end, without times
    std::string summary;  // one line
    std::string description;
    std::string location; // empty for none
    std::string stored;   // the stored text the item was made from (part of its identity)
};

// A whole feed: the calendar's name, the scope its UIDs are made in ("schedule",
// "resource" + the resource's name ...), its items and the notes about items
// left out (a damaged month file, say), each a property line of the calendar.
struct Feed {
    std::string name;
    std::string uid_scope;
    std::vector<FeedEvent> events;
    std::vector<std::string> notes;
};

// The text of the calendar, UTF-8 with CR LF line ends. Local times are
// written as floating times (no zone), as the files keep them; all-day items
// as dates, the end day exclusive. An item whose end lies before its start
// ends when it starts. UIDs are stable (feed_uid), a repeated identity
// getting a running suffix.
std::string calendar_text(const Feed &feed);

// A page choice answered by the calendar of `feed`, with its content type.
PageChoice calendar_answer(const Feed& feed);

// The UID of an item: a hash of the feed's scope and the item's stored
// period, kind and text, with the system's fixed domain part. The same item
// gets the same UID on every request.
std::string feed_uid(const FeedEvent &event, std::string_view uid_scope);

// cp1252 bytes as UTF-8; the five bytes cp1252 leaves unassigned become
// U+FFFD.
std::string utf8_from_cp1252(std::string_view text);

// The months (in order) a feed covers around `today`.
struct FeedMonth {
    int year = 0, month = 0;
};
std::vector<FeedMonth> feed_months(DateTime today);

} // namespace vv::cgi
