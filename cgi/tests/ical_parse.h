#pragma once
// Test helper: a calendar text parsed back with libical into plain values.
#include <string>
#include <vector>

namespace vv::test {

struct ParsedEvent {
    std::string uid, summary, description, location; // UTF-8
    std::string start, end;                          // "20030305T143000", or "20030305" for a date
};

struct ParsedCalendar {
    bool parsed = false; // a VCALENDAR came back
    std::vector<ParsedEvent> events;
    std::vector<std::string> notes; // X-VV-NOTE values
    std::string name;               // X-WR-CALNAME
};

ParsedCalendar parse_calendar(const std::string &text);

} // namespace vv::test
