#pragma once
// A one-month calendar drawn as an HTML table: the large month view whose day
// cells hold the caller's HTML, and the small date picker that browser script
// moves between months without asking the server.
#include <array>
#include <string>

#include "foundation/date_time.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::cgi {

// What is shown.
struct CalDataRec {
    DateTime date;      // any day of the month; its day is the selected day
    int first_year = 0; // below 100: the shown year -5 .. +5
    int last_year = 0;
    std::string name; // table name; prefix of the picker's script variables
    std::string id;   // table id
};

// How it looks. Colours are platform colour values (0x00BBGGRR).
struct CalColRec {
    Colour border_colour = 0;
    Colour header_border_colour = 0;
    Colour header_background = 0;
    Colour weekday_background = 0;
    Colour day_background = 0;
    Colour outside_background = 0;
    Colour selected_colour = 0;
    int special_day = -100; // -100: none
    Colour special_colour = 0;
    int width = 0, height = 0;           // a day cell is width/7 by height/6
    std::string width_text, height_text; // the table's attributes ("95%", "300")
    bool collapse_borders = true;
    bool show_cell_borders = false;
    bool numbered_cells = false;
    bool mark_selected_day = false;
    Colour day_number_background = 0;
    std::string cell_style; // extra CSS of every day cell
};

// Content and actions.
struct CalLinkRec {
    std::array<std::string, 31> day_content;  // HTML of days 1..31 (index day-1)
    std::array<std::string, 31> day_action;   // click script of days 1..31; empty: none
    std::string previous_target, next_target; // arrow links; empty: no link
    std::string next_caption, previous_caption;
    std::string month_action, year_action; // onchange of the month and year lists
};

// Date picker options.
struct JScriptCalData {
    std::string name;          // the picker's name and id
    std::string date_variable; // "cal1Date"
    std::string on_change;     // page function called with the picker; empty: none
    bool large = false;
    std::string width_text, height_text;
    int width = 0, height = 0;
    bool no_day_links = false;
};

class Ttesmon_webstandard_calander {
  public:
    Ttesmon_webstandard_calander(const CalLinkRec &links, const CalDataRec &data, const CalColRec &colours);

    std::string calendar_html() const;
    // Adjusts the settings for a picker and returns its table.
    std::string picker_html(const JScriptCalData &options);
    // The script shared by every picker of a page.
    std::string picker_script(const JScriptCalData &options) const;
    // The variables of this picker.
    std::string picker_data() const;

    std::array<std::string, 7> weekday_names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 12> month_names{"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
    bool plain_header = false; // month name and year as text instead of lists
    bool no_header = false;

    CalLinkRec links;
    CalDataRec data;
    CalColRec colours;

  private:
    std::string header_row(int year, int month) const;
    std::string month_list(int month) const;
    std::string year_list(int year) const;
    std::string extra_span_style_; // the large picker's padding
};

} // namespace vv::cgi
