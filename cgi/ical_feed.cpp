/*
 * Turns a Feed into iCalendar text through libical. calendar_text builds one VCALENDAR with header
 * properties and one note property per feed note, then adds a VEVENT from event_component for each
 * FeedEvent. Every text passes through feed_text, which cleans line breaks and control bytes and
 * then converts cp1252 to UTF-8 with utf8_from_cp1252. Each event's UID comes from feed_uid, an
 * FNV-1a hash of the scope, the exact stored period and the stored text; a map local to the call
 * adds a suffix to repeated UIDs. feed_months lists the year and month pairs a feed spans around
 * today.
 */
#include "cgi/ical_feed.h"

#include <libical/ical.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace vv::cgi {
namespace {

// U+FFFD for the bytes cp1252 leaves unassigned.
constexpr char16_t kNone = 0xFFFD;
// 0x80..0x9F: where cp1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, kNone,  0x017D, kNone,  kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178};

// Encodes one code point as one to three UTF-8 bytes; a char16_t never exceeds 0xFFFF, so no
// four-byte form is needed. Example: U+20AC gives E2 82 AC.
void append_utf8(std::string &out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A stored text as a feed text: line breaks (CR LF, CR or LF) as LF, or as
// a space for a one-line text; other control bytes, which a calendar text
// cannot hold, as spaces.
std::string feed_text(std::string_view text, bool one_line) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one break, so the LF is skipped; "a\r\nb" gets one separator, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            plain += one_line ? ' ' : '\n';
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // Only bytes 0x00 to 0x1F and 0x7F get here; the unsigned cast keeps cp1252 bytes from
            // 0x80 up for conversion.
            plain += ' ';
        } else {
            plain += c;
        }
    }
    // Cleaning runs before conversion, so the checks above see single cp1252 bytes rather than
    // UTF-8 sequences.
    return utf8_from_cp1252(plain);
}

// FNV-1a, 64 bits: small, and the same on every machine and run.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

std::string stored_period(const FeedEvent &e) {
    char text[96];
    // The stored doubles to the last bit: the identity of what is on disk.
    std::snprintf(text, sizeof text, "%a|%a|%d|", e.start.days, e.end.days, e.all_day ? 1 : 0);
    return text;
}

// The zone stays unset, so libical writes a floating time; with is_date set, the hour, minute and
// second are left at zero.
icaltimetype ical_time(DateTime d, bool date_only) {
    const DateTimeFields f = d.fields();
    icaltimetype t = icaltime_null_time();
    t.year = f.year;
    t.month = f.month;
    t.day = f.day;
    if (date_only) {
        t.is_date = 1;
    } else {
        t.hour = f.hour;
        t.minute = f.minute;
        t.second = f.second;
    }
    return t;
}

// Lets unique_ptr free the whole calendar tree on every return path, exceptions included.
struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};

icalproperty *named_x(const char *name, const std::string &value) {
    icalproperty *p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    return p;
}

// The returned component is the caller's until it is added to the calendar.
icalcomponent *event_component(const FeedEvent &e, const std::string &uid, icaltimetype stamp) {
    icalcomponent *ev = icalcomponent_new_vevent();
    icalcomponent_add_property(ev, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
    // An end before the start is replaced by the start, so the event has zero length instead of a
    // negative one.
    const DateTime end = e.end.days < e.start.days ? e.start : e.end;
    icaltimetype start_time = ical_time(e.start, e.all_day);
    icaltimetype end_time = ical_time(end, e.all_day);
    if (e.all_day) // the end day is exclusive: the day after the last one
        icaltime_adjust(&end_time, 1, 0, 0, 0);
    icalcomponent_add_property(ev, icalproperty_new_dtstart(start_time));
    icalcomponent_add_property(ev, icalproperty_new_dtend(end_time));
    // The summary is always written, even when it is empty; description and location are added
    // only when not empty.
    icalcomponent_add_property(ev, icalproperty_new_summary(feed_text(e.summary, true).c_str()));
    if (!e.description.empty())
        icalcomponent_add_property(ev, icalproperty_new_description(feed_text(e.description, false).c_str()));
    if (!e.location.empty())
        icalcomponent_add_property(ev, icalproperty_new_location(feed_text(e.location, true).c_str()));
    return ev;
}

} // namespace

// Bytes below 0x80 and from 0xA0 up keep their value as the code point; 0x80 to 0x9F go through
// the table. Example: 0xE9 becomes U+00E9, written as C3 A9.
std::string utf8_from_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        append_utf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

std::string feed_uid(const FeedEvent &event, std::string_view uid_scope) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    hash = fnv1a(hash, uid_scope);
    // The separator keeps the scope's bytes from running into the period text.
    hash = fnv1a(hash, "|");
    hash = fnv1a(hash, stored_period(event));
    hash = fnv1a(hash, event.stored);
    char text[64];
    // Sixteen zero-padded hex digits followed by the fixed domain part.
    std::snprintf(text, sizeof text, "%016llx@vuriruri-veltrane", static_cast<unsigned long long>(hash));
    return text;
}

std::string calendar_text(const Feed &feed) {
    std::unique_ptr<icalcomponent, ComponentFree> cal(icalcomponent_new_vcalendar());
    icalcomponent_add_property(cal.get(),
                               icalproperty_new_prodid("-//Vuriruri-Veltrane//Intranet Calendar//EN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalcomponent_add_property(cal.get(), named_x("X-WR-CALNAME", feed_text(feed.name, true)));
    for (const std::string &note : feed.notes)
        icalcomponent_add_property(cal.get(), named_x("X-VV-NOTE", feed_text(note, true)));

    // Taken once, so every event of one answer carries the same DTSTAMP.
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    std::map<std::string, int> seen; // a repeated identity gets "-2", "-3" ...
    for (const FeedEvent &e : feed.events) {
        std::string uid = feed_uid(e, feed.uid_scope);
        // The first occurrence keeps the plain UID; the second gets "-2" inserted before the '@',
        // which feed_uid's format always contains.
        if (const int n = ++seen[uid]; n > 1)
            uid.insert(uid.find('@'), "-" + std::to_string(n));
        // The calendar takes the event, and freeing the calendar frees it too.
        icalcomponent_add_component(cal.get(), event_component(e, uid, stamp));
    }
    // The _r form returns a malloc'd string that the caller must release, hence std::free.
    char *text = icalcomponent_as_ical_string_r(cal.get());
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

PageChoice calendar_answer(const Feed& feed) {
    PageChoice choice;
    choice.content_type = kCalendarContentType;
    choice.answer = calendar_text(feed);
    return choice;
}

// count is months since year 0. Example: March 2024 with step -3 gives 24287, which is December
// 2023. The result has kFeedMonthsBack + kFeedMonthsAhead + 1 entries.
std::vector<FeedMonth> feed_months(DateTime today) {
    const DateTimeFields f = today.fields();
    std::vector<FeedMonth> months;
    for (int step = -kFeedMonthsBack; step <= kFeedMonthsAhead; ++step) {
        const int count = f.year * 12 + (f.month - 1) + step;
        months.push_back({count / 12, count % 12 + 1});
    }
    return months;
}

} // namespace vv::cgi
