#pragma once
// The calendars and time lists of the site's own pages, with the settings
// the schedule pages define and the resource pages share: the large company
// month view, the small date pickers "cal1" and "cal2", and the time lists
// "ts1" and "ts2".
#include <array>
#include <optional>
#include <string>

#include "cgi/tesmon_webstandard_calander.h"
#include "cgi/tesmon_webstandard_timeselect.h"
#include "foundation/date_time.h"

namespace vv::cgi {

// An image of the site's picture `name` (in Images/System), without a border.
std::string system_picture(const std::string& name);

// The month view "compcal" of `year`/`month` (a real month) with the given
// day cells (HTML of days 1..31), the arrows calling prevMonth() and
// nextMonth() and the lists calling loadMonthYear(). `cell_style` is the
// extra CSS of every day cell. The day of `today` is marked in its month.
std::string company_month_calendar(int year, int month, const std::array<std::string, 31>& day_cells,
                                   const std::string& cell_style, DateTime today);

// A date picker named `name` ("cal1", "cal2") showing the month of `today`.
Ttesmon_webstandard_calander company_date_picker(const std::string& name, DateTime today);
// Its options: the small form, or the large one of 300 by 250; the page
// function onCalChange is called after a pick.
JScriptCalData company_picker_options(const std::string& name, bool large = false);

// A time list with id `id` ("ts1", "ts2") calling onTSChange after a pick.
Ttesmon_webstandard_timeselect company_time_list(const std::string& id);

// What the pages' scripts leave in the request `form` after a pick in a date
// picker and a time list, under `prefix` ("frm_from", "frm_to"): the fields
// <prefix>dated, <prefix>datem (the month counted from 0), <prefix>datey,
// <prefix>timeh (the hour plus one) and <prefix>timem.
// The day alone (midnight), or nullopt when the fields are no real date.
std::optional<DateTime> picked_day(const std::string& form, const std::string& prefix);
// The day and the time, or nullopt when they are no real date and time.
std::optional<DateTime> picked_moment(const std::string& form, const std::string& prefix);

} // namespace vv::cgi
