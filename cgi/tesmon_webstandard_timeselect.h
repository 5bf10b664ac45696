#pragma once
// A scrolling list of the 24 hours with their quarter hours, from which a
// user picks a time of day by clicking. Hours are numbered 1 to 24: number n
// stands for the clock hour n - 1, and the number is what a pick stores.
#include <string>

#include "foundation/tesmon_standard_functions.h"

namespace vv::cgi {

struct TimeSelRec {
    std::string width = "100%";          // CSS width of the scrolling box
    std::string height = "100%";         // CSS height of the scrolling box
    std::string id;                      // element id and prefix of the list's variables
    std::string on_change;               // page function called after a pick; empty: none
    Colour day_hour_colour = 0x0091EFEF; // hours 9:00 to 16:00
    Colour day_quarter_colour = 0x00C9F6F6;
    Colour night_hour_colour = 0x007FD1D1; // the other hours
    Colour night_quarter_colour = 0x00B0D7D7;
};

// "<b>12:00</b> am" for hour number 1 ... "<b>11:00</b> pm" for 24.
std::string time_select_hour_label(int hour_number);

class Ttesmon_webstandard_timeselect {
  public:
    explicit Ttesmon_webstandard_timeselect(const TimeSelRec &settings);

    std::string list_html() const;
    // The functions shared by every list of a page (one copy per page).
    std::string script() const;
    // The five variables of this list.
    std::string data_script() const;

    TimeSelRec settings;
};

} // namespace vv::cgi
