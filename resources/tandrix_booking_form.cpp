// The four-step booking form: its date pickers and time lists, reading the
// period from the form, storing the booking of the last step, and the
// summary shown after it.
#include <cstdint>
#include <stdexcept>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/company_widgets.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {

namespace {

// Booking fields are read from the form text, while choose_page reads `page` from the query text.
std::string field(const std::string& name) { return cgi::form_field(name, cgi::form_text); }

// The date and time the form sends under `prefix` ("frm_from", "frm_to").
std::optional<DateTime> form_date_time(const std::string& prefix) {
    // store_booking treats an empty result, from either prefix, as BadTime.
    return cgi::picked_moment(cgi::form_text, prefix);
}

// Gives an empty string for NotTried and Stored, which booking_confirmation takes to mean no
// refusal.
std::string refusal(BookingResult result) {
    switch (result) {
    case BookingResult::Conflict:
        return "This resource is already booked for part of that time. Please choose another time.";
    case BookingResult::NoResource:
        return "The resource was not found in the resource list.";
    case BookingResult::BadTime:
        return "The start or the end is not a real date and time.";
    case BookingResult::EndsBeforeStart:
        return "The booking ends before it starts.";
    case BookingResult::NotWritten:
        return "The booking files of this resource could not be read or written.";
    case BookingResult::NotTried:
    case BookingResult::Stored:
        break;
    }
    return "";
}

std::string confirmation_row(const std::string& label, const std::string& value_html) {
    return "<tr valign=top><td align=right><span class=\"color_style1\"><nobr>" + label +
           "</nobr></span></td><td width=4></td><td><span class=\"color_style2\">" + value_html + "</span></td></tr>";
}

} // namespace

// `position` is empty when the name matches no loaded resource. The text fields pass through
// booking_value, so any 0xA1 byte becomes "!" both in the stored booking and on the summary page.
BookingForm read_booking_form(const Run& run) {
    BookingForm form;
    form.position = resource_position(run, field("frm_resource_name"));
    form.signed_out_under = resources::booking_value(field("frm_resource_signoutunder"));
    form.notes = resources::booking_value(field("frm_resource_notes"));
    form.start = form_date_time("frm_from");
    form.end = form_date_time("frm_to");
    return form;
}

// The checks run in order (resource, both times, then their order), and the booking files are
// touched only after all three pass. `error` is set only for NotWritten.
BookingResult store_booking(const Run& run, const BookingForm& form, std::string& error) {
    if (!form.position) return BookingResult::NoResource;
    if (!form.start || !form.end) return BookingResult::BadTime;
    if (!at_or_before(*form.start, *form.end)) return BookingResult::EndsBeforeStart;
    try {
        const auto outcome = run.store.add_booking_if_free(run.resources[*form.position].name, form.signed_out_under,
                                                           form.notes, *form.start, *form.end);
        // A booking identical to a stored one, such as a resubmitted form, comes back as Stored
        // and is not stored twice.
        return outcome == resources::BookingOutcome::Stored ? BookingResult::Stored : BookingResult::Conflict;
    } catch (const EInOutError& e) {
        error = e.what();
        return BookingResult::NotWritten;
    } catch (const std::invalid_argument&) { // a period before the calendar's origin
        return BookingResult::BadTime;
    }
}

// On nrb3 the result is NotTried. A missing resource or time gives the refusal text, while an end
// before the start is not checked here, so the summary still shows.
std::string booking_confirmation(const Run& run, const BookingForm& form, BookingResult result,
                                 const std::string& error) {
    if (result == BookingResult::NotTried) {
        if (!form.position) result = BookingResult::NoResource;
        else if (!form.start || !form.end) result = BookingResult::BadTime;
    }
    if (const std::string why = refusal(result); !why.empty())
        return "<div class=\"vv-note\"><b>The booking was not made.</b> " + why +
               (error.empty() ? "" : " (" + cgi::html_escape(error) + ")") + "</div>";

    // Reached only with Stored, or NotTried with a position and both times set, so every
    // dereference below has a value. Notes keep their line breaks through html_escape_lines.
    return "<table width=100%>" +
           confirmation_row("Resource :", cgi::html_escape(run.resources[*form.position].name)) +
           confirmation_row("Signout Under Name :", cgi::html_escape(form.signed_out_under)) +
           confirmation_row("Notes :", cgi::html_escape_lines(form.notes)) +
           confirmation_row("Starting At :", event_date_time_text(*form.start)) +
           confirmation_row("Ending At :", event_date_time_text(*form.end)) + "</table>";
}

std::string booked_resource_name(const Run& run, const BookingForm& form) {
    // Empty when the form named no loaded resource.
    return form.position ? cgi::html_escape(run.resources[*form.position].name) : "";
}

std::string date_picker(const Run& run, const std::string& name) {
    return cgi::company_date_picker(name, run.now).picker_html(cgi::company_picker_options(name));
}

std::string date_picker_data(const Run& run, const std::string& name) {
    return cgi::company_date_picker(name, run.now).picker_data();
}

std::string date_picker_scripts(const Run& run) {
    // The shared picker script is built from the cal1 picker's options alone.
    return cgi::company_date_picker("cal1", run.now).picker_script(cgi::company_picker_options("cal1"));
}

std::string time_select(const std::string& id) { return cgi::company_time_list(id).list_html(); }
std::string time_select_data(const std::string& id) { return cgi::company_time_list(id).data_script(); }
// The shared time-list script is built from ts1 alone.
std::string time_select_scripts() { return cgi::company_time_list("ts1").script(); }

} // namespace vv::tandrix
