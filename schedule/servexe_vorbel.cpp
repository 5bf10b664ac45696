// The company schedule's pages program: the month view, one event's details
// and the four steps that add an event.
#include <string>

#include "cgi/cgi_program.h"
#include "cgi/cgi_request.h"
#include "cgi/quorl_standard_servertags.h"
#include "foundation/tesmon_standard_functions.h"
#include "schedule/schedule_data.h"
#include "schedule/vorbel_feed.h"
#include "schedule/vorbel_pages.h"

namespace {

using namespace vv;

bool is_form_step(const std::string &page) {
    return page == "nse1" || page == "nse2" || page == "nse3" || page == "nse4";
}

// The calendar feed; refused, as a short page, while the schedule is not
// shown on the site.
cgi::PageChoice feed_page() {
    if (!schedule::schedule_flag(Base::Cgi, "ShowPage"))
        return cgi::refused_page("The company schedule is not shown on this site.");
    return cgi::calendar_answer(schedule::schedule_feed(DateTime::now()));
}

cgi::PageChoice choose_page() {
    const std::string page = cgi::form_field("page", cgi::query_text);
    if (page == "ics")
        return feed_page();
    const bool had_body = !cgi::form_text.empty();
    std::string problem;
    std::string file = "style1_vorbel_calander.inc";

    const std::string type = cgi::form_field("frm_event_type", cgi::form_text);
    const char *const when_step =
        type == "1" || type == "2" ? "style1_vorbel_new_page2b.inc" : "style1_vorbel_new_page2a.inc";
    if (page == "details") {
        file = "style1_vorbel_details.inc";
    } else if (is_form_step(page) && !cgi::schedule_user_edit(Base::Cgi)) {
        // Switched off, perhaps while the user was filling the form in: the
        // current month, and why.
        cgi::form_text = schedule::current_month_form();
        problem = "Adding events to the company schedule is switched off.";
    } else if (page == "nse1") {
        file = "style1_vorbel_new_page1.inc";
    } else if (page == "nse2") {
        file = when_step;
    } else if (page == "nse3") {
        file = "style1_vorbel_new_page3.inc";
    } else if (page == "nse4") {
        if (schedule::add_event_from_form(cgi::form_text, problem)) {
            file = "style1_vorbel_new_page4.inc";
            cgi::form_text = schedule::current_month_form();
        } else {
            // Nothing was added: back to the step that can mend it (the kind
            // of event, or its dates), every field kept, with the reason.
            const int code = int_from_text(type);
            file = code >= 0 && code <= 3 ? when_step : "style1_vorbel_new_page1.inc";
        }
    } else if (!had_body) {
        cgi::form_text = schedule::current_month_form();
    }

    std::vector<int> selected;
    if (page == "details" || page.empty())
        selected = {1};
    if (is_form_step(page))
        selected = {2};
    return {file, {cgi::shared_program_tags(true, true, selected), schedule::vorbel_tags(problem)}};
}

} // namespace

int main() {
    return vv::cgi::run_cgi_program(choose_page);
}
