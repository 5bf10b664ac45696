// tandrix: the company resources pages. One run answers one request: choose
// the page from the query's `page` field, store the booking on the form's
// last step, fill the page's template and write it.
#include <algorithm>
#include <map>
#include <memory>

#include "cgi/cgi_program.h"
#include "cgi/cgi_request.h"
#include "cgi/quorl_standard_servertags.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {
namespace {

// Maps the query's `page` field to its template. A name not found here, including the empty name,
// keeps kListTemplate in choose_page; "free" and "ics" are decided there instead.
const std::map<std::string, std::string> kTemplates = {
    {"details", "style1_tandrix_details.inc"},
    {"bookings", "style1_tandrix_bookings.inc"},
    {"nrb1", "style1_company_resource_new_page1.inc"},
    {"nrb2", "style1_company_resource_new_page2.inc"},
    {"nrb3", "style1_tandrix_new_page3.inc"},
    {"nrb4", "style1_tandrix_new_page4.inc"},
};
constexpr const char* kListTemplate = "style1_tandrix_list.inc";
constexpr const char* kFreeTemplate = "style1_tandrix_free.inc";

// True only for the exact four-character names "nrb1" to "nrb4". For example, "nrb5", "nrb10" and
// "nrb" are not booking steps.
bool is_booking_step(const std::string& page) { return page.size() == 4 && page.starts_with("nrb") && page[3] >= '1' && page[3] <= '4'; }

// The menu item of the page being shown.
std::vector<int> selected_menu_items(const std::string& page) {
    // The list page, with an empty name, marks menu item 1. The details and bookings pages mark
    // item 2, the booking steps item 3, the free page item 4, and any other page marks none.
    if (page.empty()) return {1};
    if (page == "bookings" || page == "details") return {2};
    if (is_booking_step(page)) return {3};
    if (page == "free") return {4};
    return {};
}

// Everything a page's tags need, made once per run.
struct Page {
    // Held through a shared_ptr captured by the tag handler, so the run, the form read and the
    // booking result set in choose_page stay alive while the template's tags are filled.
    Run run;
    BookingForm form;
    // Stays NotTried on every page but nrb4. On the other pages booking_confirmation works out a
    // refusal from the form itself.
    BookingResult booking = BookingResult::NotTried;
    std::string booking_error;
};

cgi::TagHandler program_tags(std::shared_ptr<Page> page) {
    // Answers each tag name this program knows, looking it up by exact name, and gives nullopt for
    // any other name.
    return [page](const cgi::FoundTag& tag) -> std::optional<std::string> {
        const Run& run = page->run;
        const std::string& n = tag.name;
        if (n == "RESOURCELIST") return resource_list(run);
        if (n == "RESOURCEDETAILSARRAY") return resource_details_array(run);
        if (n == "RESOURCEDROPDOWNLIST") return resource_drop_down(run, "");
        if (n == "RESOURCEDROPDOWNLISTFORCAL") return resource_drop_down(run, " onchange=\"javascript:loadMonthYear();\" ");
        if (n == "RESOURCECALANDER") return resource_calendar(run);
        if (n == "BOOKINGDETAILS") return booking_details(run);
        if (n == "BOOKINGDATA") return booking_data(run);
        if (n == "BOOKINGCONFIRMATION") return booking_confirmation(run, page->form, page->booking, page->booking_error);
        if (n == "RESOURCENAME") return booked_resource_name(run, page->form);
        if (n == "RESOURCEFEEDLINK") return resource_feed_link(run);
        // Whether the visitor may book is passed on, so the free-resources answer can depend on
        // it.
        if (n == "FREERESOURCES") return free_resources_answer(run, cgi::resource_make_booking(Base::Cgi));
        // The tag's inner text is kept only when bookings may be viewed; otherwise the tag yields
        // an empty string.
        if (n == "CANVIEWBOOKINGS") return cgi::resource_view_booking(Base::Cgi) ? tag.inner : std::string();
        if (n == "CAL1HTML") return date_picker(run, "cal1");
        if (n == "CAL2HTML") return date_picker(run, "cal2");
        if (n == "CAL1DATA") return date_picker_data(run, "cal1");
        if (n == "CAL2DATA") return date_picker_data(run, "cal2");
        if (n == "CALSCRIPTS") return date_picker_scripts(run);
        if (n == "TIMESELECT1") return time_select("ts1");
        if (n == "TIMESELECT2") return time_select("ts2");
        if (n == "TIMESELECTSCRIPTS") return time_select_scripts();
        // One tag carries the data of both time lists, ts1 followed by ts2.
        if (n == "TIMESELECTDATA") return time_select_data("ts1") + time_select_data("ts2");
        return std::nullopt;
    };
}

// The calendar feed of the resource named by the query's `resource` field;
// refused, as a short page, while the resources or their bookings are not
// shown on the site, or when there is no such resource.
cgi::PageChoice feed_page(const Run& run) {
    // Both settings must be on. If either is off, the feed is refused before the resource name is
    // even read.
    if (!cgi::resource_page_shown(Base::Cgi) || !cgi::resource_view_booking(Base::Cgi))
        return cgi::refused_page("The bookings of the company resources are not shown on this site.");
    const std::string name = cgi::form_field("resource", cgi::query_text);
    // The name is compared byte for byte with the list loaded for this run, and the first record
    // of that name is used.
    const auto it = std::find_if(run.resources.begin(), run.resources.end(),
                                 [&](const resources::Resource& r) { return r.name == name; });
    if (it == run.resources.end()) return cgi::refused_page("There is no resource of that name.");
    return cgi::calendar_answer(resource_feed(run, *it));
}

// Fixes `now` and loads the resource list once, before any tag is filled, so every tag of the page
// sees the same moment and the same list.
cgi::PageChoice choose_page() {
    const std::string page_name = cgi::form_field("page", cgi::query_text);
    auto page = std::make_shared<Page>();
    page->run.now = DateTime::now();
    page->run.resources = page->run.store.list_resources();
    // The calendar feed is answered here, before any template is chosen, so it never uses one.
    if (page_name == "ics") return feed_page(page->run);

    std::string file = kListTemplate;
    if (const auto it = kTemplates.find(page_name); it != kTemplates.end()) file = it->second;
    // "free" has no kTemplates entry. It gets the free template only when bookings may be viewed,
    // and otherwise falls back to the list.
    if (page_name == "free" && cgi::resource_view_booking(Base::Cgi)) file = kFreeTemplate;
    // Without the right to book, every booking step shows the list. Because of the else, the form
    // is then neither read nor stored. With that right, nrb3 reads the form to show its summary,
    // and nrb4 reads it and also stores the booking.
    if (is_booking_step(page_name) && !cgi::resource_make_booking(Base::Cgi)) {
        file = kListTemplate;
    } else if (page_name == "nrb3" || page_name == "nrb4") {
        page->form = read_booking_form(page->run);
        if (page_name == "nrb4") page->booking = store_booking(page->run, page->form, page->booking_error);
    }
    return {file, {cgi::shared_program_tags(true, false, selected_menu_items(page_name)), program_tags(page)}};
}

} // namespace
} // namespace vv::tandrix

// Hands choose_page to the CGI runner, which calls it for the one request of this run.
int main() { return vv::cgi::run_cgi_program(vv::tandrix::choose_page); }
