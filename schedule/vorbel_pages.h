#pragma once
// The schedule pages: the month view, one event's details, the four-step
// form that adds an event, and the tags the schedule templates use.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cgi/tesmon_standard_servertags.h"
#include "foundation/date_time.h"

namespace vv::schedule {

// A month the pages can show.
struct ShownMonth {
    int year = 0, month = 0;
};
// frm_month / frm_year of `form`; nullopt when they name no month (month
// outside 1..12, year outside 1..9999, or missing).
std::optional<ShownMonth> month_in_form(const std::string &form);
// "frm_month=M&frm_year=Y" for today.
std::string current_month_form();

// A new event as the form describes it.
struct EventForm {
    int code = -1;       // 0 meeting, 1 party, 2 product release, 3 other
    bool valid = false;  // a known type with real, ordered dates and times
    std::string problem; // what is wrong when not valid, for the user
    DateTime start, end;
    bool has_start = false, has_end = false; // whether start and end are real, even when not valid
};
EventForm read_event_form(const std::string &form);
// The event text of the form's fields (code 0..3).
std::string event_text_from_form(int code, const std::string &form);
// Adds the form's event to its month file; the same event sent again (a
// reloaded last step) counts as added and is not stored twice. False, with
// `problem` set, when nothing was added.
bool add_event_from_form(const std::string &form, std::string &problem);

// What the details page says of an event: its heading and its labelled
// values ("Location : ", value as stored), the empty ones left out.
struct EventDescription {
    std::string heading;
    std::vector<std::pair<std::string, std::string>> rows;
};
EventDescription describe_event(const std::string &text);

std::string company_calendar(int year, int month);
std::string event_details(int year, int month, int number);
std::string event_type_list();
std::string event_confirmation(const std::string &form);

// The schedule program's tag table for the page `page` of the request; the
// explanation `problem` goes to EVENTERROR.
cgi::TagHandler vorbel_tags(const std::string &problem);

} // namespace vv::schedule
