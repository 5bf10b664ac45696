/*
 * Parses a calendar text with libical and copies what the feed tests compare into plain strings.
 * These are the calendar name and notes from its X- properties, and for each VEVENT the UID,
 * summary, description, location, start and end. Times become digit strings, only year, month and
 * day for dates. The libical component is freed before returning.
 */
#include "cgi/tests/ical_parse.h"

#include <libical/ical.h>

#include <cstring>

namespace vv::test {
namespace {

// Maps a null pointer to an empty string, so an absent property compares as empty.
std::string text_of(const char *s) {
    return s ? s : "";
}

std::string time_text(icaltimetype t) {
    // The longest form is 15 characters, so 32 bytes hold any four-digit year. The zone of t is
    // not printed.
    char buf[32];
    if (t.is_date)
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    else
        std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    return buf;
}

} // namespace

ParsedCalendar parse_calendar(const std::string &text) {
    ParsedCalendar result;
    icalcomponent *cal = icalparser_parse_string(text.c_str());
    // Text libical cannot parse at all leaves parsed false and no events.
    if (!cal)
        return result;
    // Another kind of top-level component still has its properties and events read, but parsed
    // stays false.
    result.parsed = icalcomponent_isa(cal) == ICAL_VCALENDAR_COMPONENT;
    for (icalproperty *p = icalcomponent_get_first_property(cal, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(cal, ICAL_X_PROPERTY)) {
        const std::string name = text_of(icalproperty_get_x_name(p));
        if (name == "X-VV-NOTE")
            result.notes.push_back(text_of(icalproperty_get_x(p)));
        if (name == "X-WR-CALNAME")
            result.name = text_of(icalproperty_get_x(p));
    }
    for (icalcomponent *ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent e;
        e.uid = text_of(icalcomponent_get_uid(ev));
        e.summary = text_of(icalcomponent_get_summary(ev));
        e.description = text_of(icalcomponent_get_description(ev));
        e.location = text_of(icalcomponent_get_location(ev));
        e.start = time_text(icalcomponent_get_dtstart(ev));
        e.end = time_text(icalcomponent_get_dtend(ev));
        result.events.push_back(e);
    }
    icalcomponent_free(cal);
    return result;
}

} // namespace vv::test
