#pragma once
// The resource pages program: the pieces of the pages it fills. Each piece
// reads the request through cgi::form_text and the data through the store;
// tandrix.cpp chooses the page and joins them into the tag table.
#include <optional>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "resources/resource_store.h"

namespace vv::tandrix {

// What one run works with: the resource list (read once) and the clock.
struct Run {
    resources::ResourceStore store{Base::Cgi};
    std::vector<resources::Resource> resources;
    DateTime now;
};

// The 0-based list position named by a 1-based request field, when it is
// inside the list.
std::optional<std::size_t> resource_position(const Run& run, const std::string& field_value);

// The resource list page.
std::string resource_list(const Run& run);
std::string resource_details_array(const Run& run);
std::string resource_drop_down(const Run& run, const std::string& attributes);

// The bookings pages.
std::string resource_calendar(const Run& run);
std::string booking_details(const Run& run);
std::string booking_data(const Run& run);

// The booking form: the period and the people, as the form sends them.
struct BookingForm {
    std::optional<std::size_t> position; // of the resource in the list
    std::string signed_out_under, notes; // 0xA1 already replaced
    std::optional<DateTime> start, end;  // none when not a real date and time
};
BookingForm read_booking_form(const Run& run);

enum class BookingResult { NotTried, Stored, Conflict, NoResource, BadTime, EndsBeforeStart, NotWritten };
// Stores the booking of the form's last step when the resource is free then
// (the same booking sent again counts as stored). For NotWritten, `error`
// says which file failed.
BookingResult store_booking(const Run& run, const BookingForm& form, std::string& error);
// The summary of the booking; in place of it, the reason when `result` says
// it was not stored (with `error`, for NotWritten).
std::string booking_confirmation(const Run& run, const BookingForm& form, BookingResult result,
                                 const std::string& error);
// The name of the resource the form books, as HTML text (empty when none).
std::string booked_resource_name(const Run& run, const BookingForm& form);

// The date pickers and time lists of the booking form.
std::string date_picker(const Run& run, const std::string& name);
std::string date_picker_data(const Run& run, const std::string& name);
std::string date_picker_scripts(const Run& run);
std::string time_select(const std::string& id);
std::string time_select_data(const std::string& id);
std::string time_select_scripts();

} // namespace vv::tandrix
