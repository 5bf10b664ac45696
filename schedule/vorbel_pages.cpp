/*
 * Renders the schedule pages. vorbel_tags maps template tags to HTML built here: the month
 * calendar, an event's details, the type lists, the confirmation of a filled form, and the date
 * and time pickers. Both the details page and the feed take their headings and rows from
 * describe_event. read_event_form checks a submitted form, and both event_confirmation and
 * add_event_from_form call it, so the check page and the save apply the same rules. A month that
 * cannot be read becomes a note in the page rather than a failure.
 */
#include "schedule/vorbel_pages.h"

#include <array>
#include <vector>

#include "cgi/cgi_request.h"
#include "cgi/company_widgets.h"
#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/ascii.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "schedule/schedule_data.h"

namespace vv::schedule {
namespace {

using cgi::form_field;
using cgi::html_escape;
using cgi::html_escape_lines;

// Display names indexed by the type code 0 to 3 from frm_event_type. Callers check the range
// before indexing.
const char *const kTypeNames[] = {"Meeting", "Party", "Product Release", "Other"};

// Converts the named form field with int_from_text. What an absent or non-numeric field yields is
// up to int_from_text.
int field_number(const std::string &form, const char *name) {
    return int_from_text(form_field(name, form));
}

// A submitted text; event_text keeps the tag mark out of it.
std::string submitted(const std::string &form, const char *name) {
    return form_field(name, form);
}

// Codes 0 (meeting) and 3 (other) carry start and end times. Codes 1 (party) and 2 (product
// release) are whole-day events.
bool timed(int code) {
    return code == 0 || code == 3;
}

// The type is lowered and escaped before it goes into the path, e.g. "Meeting" gives
// ../Images/System/System_schedule_meeting_1.gif.
std::string type_picture(const std::string &type) {
    return "../Images/System/System_schedule_" + html_escape(platform::lowered_ascii(type)) + "_1.gif";
}

// A label and value row of the details and confirmation tables; `value` is
// HTML already.
std::string field_row(const std::string &label, const std::string &value) {
    return "<tr valign=top><td align=right><span class=color_style1><nobr>" + label +
           "</nobr></span></td><td width=4></td><td width=100%><span class=color_style2>" + value +
           "</span></td></tr>\n";
}

// The picker is built around the current moment; large is passed through to
// company_picker_options.
std::string date_picker(const std::string &name, bool large) {
    auto widget = cgi::company_date_picker(name, DateTime::now());
    return widget.picker_html(cgi::company_picker_options(name, large));
}

std::string picker_data(const std::string &name) {
    return cgi::company_date_picker(name, DateTime::now()).picker_data();
}

} // namespace

// Returns nullopt unless frm_month is 1 to 12 and frm_year is 1 to 9999, so callers only ever get
// a real calendar month.
std::optional<ShownMonth> month_in_form(const std::string &form) {
    const int month = field_number(form, "frm_month");
    const int year = field_number(form, "frm_year");
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return std::nullopt;
    return ShownMonth{year, month};
}

// Produces today's month in form syntax, which vorbel_tags parses back through month_in_form as
// its fallback month.
std::string current_month_form() {
    const DateTimeFields today = DateTime::now().fields();
    return "frm_month=" + std::to_string(today.month) + "&frm_year=" + std::to_string(today.year);
}

// A bad type code ends the check at once, leaving valid false. Otherwise valid is true only if
// problem stays empty.
EventForm read_event_form(const std::string &form) {
    EventForm e;
    e.code = field_number(form, "frm_event_type");
    if (e.code < 0 || e.code > 3) {
        e.problem = "Please choose the kind of event.";
        return e;
    }
    // The bare day from frm_from is used for whole-day events. For timed ones it tells a missing
    // day apart from a missing time.
    const std::optional<DateTime> day = cgi::picked_day(form, "frm_from");
    if (timed(e.code)) {
        // Each end of the event is read on its own, so that the check page
        // can show what is real of it beside the reason.
        const std::optional<DateTime> start = cgi::picked_moment(form, "frm_from");
        const std::optional<DateTime> end = cgi::picked_moment(form, "frm_to");
        e.has_start = start.has_value();
        e.has_end = end.has_value();
        if (start)
            e.start = *start;
        if (end)
            e.end = *end;
        // Only the first failing check is reported, in this order: start day, start time, end day,
        // end time, then order of the ends. For example, a start day with no time gives the
        // start-time message even when the end is also missing. An end equal to the start passes.
        if (!day)
            e.problem = "The start date does not exist. Please pick the day again.";
        else if (!start)
            e.problem = "Please pick the time the event starts.";
        else if (!cgi::picked_day(form, "frm_to"))
            e.problem = "The end date does not exist. Please pick the day again.";
        else if (!end)
            e.problem = "Please pick the time the event ends.";
        else if (e.end.days < e.start.days)
            e.problem = "The event ends before it starts.";
    } else if (day) {
        e.start = *day;
        // days counts whole days, so adding 2.0 / 24.0 ends a whole-day event two hours after its
        // start.
        e.end = DateTime{e.start.days + 2.0 / 24.0};
        e.has_start = e.has_end = true;
    } else {
        e.problem = "The start date does not exist. Please pick the day again.";
    }
    // A negative days value is a start before the base of DateTime, which the message reports as
    // before 1900.
    if (e.problem.empty() && e.start.days < 0.0)
        e.problem = "Events before the year 1900 cannot be kept.";
    e.valid = e.problem.empty();
    return e;
}

// Meeting and party subtypes are stored by name, looked up from the submitted index with
// type_name_at. Any code other than 0 to 2 is stored as "other", so the code must be checked
// first, as add_event_from_form does through read_event_form.
std::string event_text_from_form(int code, const std::string &f) {
    switch (code) {
    case 0:
        return event_text(
            "meeting", {{"meetingtype", type_name_at(meeting_types(), field_number(f, "frm_meeting_type"))},
                        {"with", submitted(f, "frm_meeting_with")},
                        {"location", submitted(f, "frm_meeting_location")},
                        {"notes", submitted(f, "frm_meeting_notes")}});
    case 1:
        return event_text("party",
                          {{"partytype", type_name_at(party_types(), field_number(f, "frm_party_type"))},
                           {"time", submitted(f, "frm_party_time")},
                           {"location", submitted(f, "frm_party_location")},
                           {"notes", submitted(f, "frm_party_notes")}});
    case 2:
        return event_text("prelease", {{"product", submitted(f, "frm_prelease_productname")},
                                       {"version", submitted(f, "frm_prelease_version")},
                                       {"notes", submitted(f, "frm_prelease_notes")}});
    default:
        return event_text("other", {{"title", submitted(f, "frm_other_itemname")},
                                    {"notes", submitted(f, "frm_other_notes")}});
    }
}

// Any outcome of append_event_once other than Refused counts as success. On false, problem holds
// the message for the user: the form check's reason, a refusal, or the I/O error text.
bool add_event_from_form(const std::string &form, std::string &problem) {
    const EventForm e = read_event_form(form);
    if (!e.valid) {
        problem = e.problem;
        return false;
    }
    // The stored kind decides whether the details page shows a day or start and end times, and
    // sets the feed's all_day flag.
    const std::uint8_t kind = timed(e.code) ? kTimedEvent : kAllDayEvent;
    try {
        if (append_event_once(Base::Cgi, event_text_from_form(e.code, form), kind, e.start, e.end) !=
            AppendOutcome::Refused)
            return true;
        problem = "The event could not be kept.";
    } catch (const EInOutError &error) {
        problem = std::string("The event could not be saved: ") + error.what();
    }
    return false;
}

// Each link passes the item's index among all loaded items, hidden types included, which is the
// number event_details later looks up in the same month file.
std::string company_calendar(int year, int month) {
    std::array<std::string, 31> days;
    std::string note;
    try {
        const std::vector<TimeItem> items = load_month(Base::Cgi, year, month);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const TimeItem &item = items[i];
            const std::string type = platform::lowered_ascii(event_type(item.text));
            if (!event_type_shown(Base::Cgi, type))
                continue;
            const DateTimeFields start = item.start.fields();
            if (start.year != year || start.month != month)
                continue;
            const std::string action = "javascript:showEvent(" + std::to_string(i) + ");";
            // start.day is 1 to 31 for a date in this month, so day - 1 stays within the 31 slots.
            std::string &content = days[static_cast<std::size_t>(start.day - 1)];
            content += "<table cellspacing=2 cellpadding=0 width=100%><tr><td>" +
                       cgi::html_link(action, "<img border=0 src=\"" + type_picture(type) + "\">") +
                       "</td><td width=100% style=\"font-size:11px;\">" +
                       cgi::html_link(action, html_escape(event_title(item.text))) + "</td></tr></table>";
        }
    } catch (const EInOutError &error) {
        // On a read error the days stay empty, and the grid is still drawn with the message above
        // it.
        note = "<div class=\"vv-note\">The events of this month could not be read (" +
               html_escape(error.what()) + ").</div>\n";
    }
    // Empty days get a non-breaking space. Filled days are wrapped in a scrolling, clipped span so
    // long lists stay within the cell.
    for (std::string &content : days) {
        content =
            content.empty()
                ? "&nbsp;"
                : "<span "
                  "style=\"width:100%;height:100%;overflow-y:auto;text-overflow:ellipsis;overflow-x:hidden;"
                  "position:absolute;clip: rect(0px 100% 100% 0px)\">" +
                      content + "</span>";
    }
    return note + cgi::company_month_calendar(year, month, days, "text-align:left;vertical-align:top;",
                                              DateTime::now());
}

// The type is compared as stored, without lowering, and an unknown type becomes its own heading.
// Only rows with a non-empty stored value are kept. E.g. a meeting with meetingtype Review, with
// Sales and only notes gives the heading "Review with Sales" and just a Notes row.
EventDescription describe_event(const std::string &text) {
    const std::string type = event_type(text);
    const auto value = [&](const char *key) { return tagged_value(key, text); };
    const auto either = [&](const char *key, const char *fallback) {
        const std::string v = value(key);
        return v.empty() ? std::string(fallback) : v;
    };

    EventDescription said;
    std::vector<std::pair<std::string, std::string>> rows; // label, stored value
    if (type == "meeting") {
        said.heading = either("meetingtype", "Meeting");
        if (!value("with").empty())
            said.heading += " with " + value("with");
        rows = {{"Location : ", value("location")}, {"Notes : ", value("notes")}};
    } else if (type == "prelease") {
        said.heading = value("product").empty() ? "Product Release" : value("product") + " Release";
        rows = {{"Version : ", value("version")}, {"Notes : ", value("notes")}};
    } else if (type == "payday") {
        said.heading = "Pay Day";
        rows = {{"Instructions : ", value("instructions")}, {"Notes : ", value("notes")}};
    } else if (type == "holiday") {
        said.heading = either("holidayname", "Holiday");
        rows = {{"Comments : ", value("notes")}};
    } else if (type == "party") {
        said.heading = either("partytype", "Party");
        rows = {{"Location : ", value("location")}, {"Time : ", value("time")}, {"Notes : ", value("notes")}};
    } else if (type == "other") {
        said.heading = either("title", "Scheduled Event");
        rows = {{"Notes : ", value("notes")}};
    } else {
        said.heading = type;
        rows = {{"Notes : ", value("notes")}};
    }
    for (auto &row : rows)
        if (!row.second.empty())
            said.rows.push_back(std::move(row));
    return said;
}

// A missing month file yields empty text. A read error, or a number outside the loaded items,
// yields a note.
std::string event_details(int year, int month, int number) {
    const std::string path = month_file_path(Base::Cgi, year, month);
    if (!platform::file_exists(path))
        return {};
    std::vector<TimeItem> items;
    try {
        items = load_month(Base::Cgi, year, month);
    } catch (const EInOutError &error) {
        return "<div class=\"vv-note\">The events of this month could not be read (" +
               html_escape(error.what()) + ").</div>";
    }
    if (number < 0 || static_cast<std::size_t>(number) >= items.size())
        return "<div class=\"vv-note\">This event is no longer on the schedule.</div>";
    const TimeItem &item = items[static_cast<std::size_t>(number)];
    const std::string type = event_type(item.text);
    const EventDescription said = describe_event(item.text);

    std::string html = "<table width=95% cellspacing=0>\n";
    html += "<tr><td colspan=3><table cellspacing=0 cellpadding=4><tr><td><img border=0 src=\"" +
            type_picture(type) + "\"></td><td><span class=heading>" + html_escape(said.heading) +
            "</span></td></tr></table></td></tr>\n";
    if (item.kind == kAllDayEvent) {
        html += field_row("For : ", date_text(item.start));
    } else {
        html += field_row("Start Time :", date_time_text(item.start));
        html += field_row("End Time :", date_time_text(item.end));
    }
    // Stored values are escaped line by line here, because field_row takes HTML.
    for (const auto &[label, stored] : said.rows)
        html += field_row(label, html_escape_lines(stored));
    html += "<tr><td colspan=3><br><a border=0 href=\"javascript:history.go(-1);\">" +
            cgi::system_picture("System_empdir_arrow_left_transparent.gif") + " Back</a></td></tr>\n";
    return html + "</table>";
}

// Offers only the types whose switch is on. Each option's value is the code that read_event_form
// and event_text_from_form read back. kSwitches follows the same order as kTypeNames.
std::string event_type_list() {
    static const char *const kSwitches[] = {"Meeting", "Party", "PRelease", "Other"};
    std::string options;
    for (int code = 0; code < 4; ++code) {
        if (!schedule_flag(Base::Cgi, kSwitches[code]))
            continue;
        options += "   <option value=\"" + std::to_string(code) + "\">" + kTypeNames[code] + "</option>\n";
    }
    if (options.empty())
        return "No Events Can Be Scheduled At This Time. Contact Admin if this is not correct.";
    return "<select onchange=\"javascript:changeEventType();\" name=\"frm_event_type\">" + options +
           "</select>";
}

// Runs the same check as the save, so the note states why adding would fail. For a code outside 0
// to 3 there is no note, the type is empty and no rows follow. An end that could not be read shows
// as not a real date and time, not as a default date.
std::string event_confirmation(const std::string &f) {
    const EventForm e = read_event_form(f);
    const int code = field_number(f, "frm_event_type");
    const auto text = [&](const char *name) { return html_escape_lines(form_field(name, f)); };
    const auto when = [](bool real, DateTime d) {
        return real ? event_date_time_text(d) : std::string("<i>not a real date and time</i>");
    };
    // Why the event cannot be added yet, above what the form says.
    std::string html = e.valid || code < 0 || code > 3
                           ? std::string()
                           : "<div class=\"vv-note\">" + html_escape(e.problem) + "</div>\n";
    html += "<table width=100%>\n";
    html += field_row("Event Type :", code >= 0 && code <= 3 ? kTypeNames[code] : "");
    switch (code) {
    case 0:
        html += field_row("Meeting Type :",
                          html_escape(type_name_at(meeting_types(), field_number(f, "frm_meeting_type"))));
        html += field_row("With :", text("frm_meeting_with"));
        html += field_row("Location :", text("frm_meeting_location"));
        html += field_row("Notes :", text("frm_meeting_notes"));
        html += field_row("Starting At :", when(e.has_start, e.start));
        html += field_row("Ending At :", when(e.has_end, e.end));
        break;
    case 1:
        html += field_row("Party Type :",
                          html_escape(type_name_at(party_types(), field_number(f, "frm_party_type"))));
        html += field_row("Location :", text("frm_party_location"));
        html += field_row("Time :", text("frm_party_time"));
        html += field_row("Notes :", text("frm_party_notes"));
        html += field_row("Day :", when(e.has_start, e.start));
        break;
    case 2:
        html += field_row("Product Name :", text("frm_prelease_productname"));
        html += field_row("Version Number :", text("frm_prelease_version"));
        html += field_row("Notes :", text("frm_prelease_notes"));
        html += field_row("Day :", when(e.has_start, e.start));
        break;
    case 3:
        html += field_row("Item Name :", text("frm_other_itemname"));
        html += field_row("Notes :", text("frm_other_notes"));
        html += field_row("Starting At :", when(e.has_start, e.start));
        html += field_row("Ending At :", when(e.has_end, e.end));
        break;
    default:
        break;
    }
    return html + "</table>";
}

// The handler keeps a copy of problem and reads the request form on each tag. nullopt means the
// tag is not one of these; ADDEVENT yields empty text.
cgi::TagHandler vorbel_tags(const std::string &problem) {
    return [problem](const cgi::FoundTag &tag) -> std::optional<std::string> {
        const std::string &n = tag.name;
        const std::string &form = cgi::form_text;
        if (n == "COMPANYCALANDER" || n == "EVENTDETAILS") {
            const auto shown = month_in_form(form);
            if (n == "COMPANYCALANDER") {
                if (shown)
                    return company_calendar(shown->year, shown->month);
                // current_month_form holds today's month, which passes month_in_form's range
                // check, so today can be dereferenced.
                const auto today = month_in_form(current_month_form());
                return "<div class=\"vv-note\">There is no such month; here is the current one.</div>\n" +
                       company_calendar(today->year, today->month);
            }
            if (!shown)
                return std::string("<div class=\"vv-note\">There is no such month.</div>");
            return event_details(shown->year, shown->month, field_number(form, "frm_event"));
        }
        if (n == "EVENTTYPELIST")
            return event_type_list();
        if (n == "MEETINGTYPELIST")
            return cgi::html_select(meeting_types(), "frm_meeting_type", "", "", "");
        if (n == "PARTYTYPELIST")
            return cgi::html_select(party_types(), "frm_party_type", "", "", "");
        if (n == "EVENTCONFIRMATION")
            return event_confirmation(form);
        if (n == "CAL1HTML")
            return date_picker("cal1", false);
        if (n == "CAL2HTML")
            return date_picker("cal2", false);
        if (n == "CAL1BIGHTML")
            return date_picker("cal1", true);
        if (n == "CAL1DATA")
            return picker_data("cal1");
        if (n == "CAL2DATA")
            return picker_data("cal2");
        if (n == "CALSCRIPTS")
            return cgi::company_date_picker("cal1", DateTime::now())
                .picker_script(cgi::company_picker_options("cal1"));
        if (n == "TIMESELECT1")
            return cgi::company_time_list("ts1").list_html();
        if (n == "TIMESELECT2")
            return cgi::company_time_list("ts2").list_html();
        if (n == "TIMESELECTSCRIPTS")
            return cgi::company_time_list("ts1").script();
        if (n == "TIMESELECT1DATA")
            return cgi::company_time_list("ts1").data_script();
        if (n == "TIMESELECT2DATA")
            return cgi::company_time_list("ts2").data_script();
        if (n == "TIMESELECTDATA")
            return cgi::company_time_list("ts1").data_script() + cgi::company_time_list("ts2").data_script();
        if (n == "ADDEVENT")
            return std::string();
        if (n == "EVENTERROR")
            return problem.empty() ? std::string()
                                   : "<div class=\"vv-note\">" + html_escape(problem) + "</div>";
        return std::nullopt;
    };
}

} // namespace vv::schedule
