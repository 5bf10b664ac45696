#pragma once
// The resource pages program: the pieces of the pages it fills. Each piece
// reads the request through cgi::form_text and the data through the store;
// tandrix.cpp chooses the page and joins them into the tag table.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cgi/ical_feed.h"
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

// The link of a stored web picture path: without its web-root part, from
// the cgi-bin folder.
std::string picture_link(std::string path);

// The resource list page.
std::string resource_list(const Run& run);
std::string resource_details_array(const Run& run);
std::string resource_drop_down(const Run& run, const std::string& attributes);

// The bookings pages.
std::string resource_calendar(const Run& run);
std::string booking_details(const Run& run);
// What the details page lists of a booking text: ("Signed Out Under : ",
// name) and ("Notes : ", notes), the empty ones left out.
std::vector<std::pair<std::string, std::string>> booking_rows(const std::string& text);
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

// The calendar feed of one resource's bookings (tandrix.exe?page=ics):
// those meeting the months around `run.now`, titled and described as the
// details page shows them. A booking file that cannot be read leaves its
// bookings out and gets a note.
cgi::Feed resource_feed(const Run& run, const resources::Resource& resource);
// The address of that feed, relative to the cgi-bin folder.
std::string resource_feed_address(const resources::Resource& resource);
// The "Subscribe" link of the resource the bookings page shows.
std::string resource_feed_link(const Run& run);

// "Find a Free Resource": the resources with no booking that conflicts
// with a period (the booking's own rule and month files).
struct FreeSearch {
    std::vector<std::size_t> free;       // list positions, in list order
    std::vector<std::size_t> unreadable; // whose booking files could not be read
};
FreeSearch free_resources(const Run& run, DateTime start, DateTime end);
// The page's answer to the period of the request (frm_from..., frm_to...):
// the free resources with picture, description and, when `can_book`, a
// "Book it" button that opens the booking form's third step with resource
// and period filled in; a reason when the period is missing or wrong;
// nothing before the first search.
std::string free_resources_answer(const Run& run, bool can_book);

// The date pickers and time lists of the booking form.
std::string date_picker(const Run& run, const std::string& name);
std::string date_picker_data(const Run& run, const std::string& name);
std::string date_picker_scripts(const Run& run);
std::string time_select(const std::string& id);
std::string time_select_data(const std::string& id);
std::string time_select_scripts();

} // namespace vv::tandrix
