#pragma once
// The site frame every page shares: colours, site name, stylesheet, company
// logo, the tab bar, and the two permission blocks that show or hide the
// adding parts of the schedule and resource pages. The settings live in
// server_appearance.dat and the modules' own settings files; they are read
// afresh through the settings store for every tag.
#include <optional>
#include <string>

#include "cgi/tesmon_standard_servertags.h"
#include "foundation/data_paths.h"

namespace vv::cgi {

// The site-frame handler of the CGI programs (data paths from the cgi-bin
// folder). Its tags: PCOLOR, XCOLOR, SCOLOR, BCOLOR, MENUCOLOR, SITENAME,
// SITECSS, COMPANYLOGO (values) and MENUITEMS, USERCANEDITCAL,
// USERCANEDITCRES, CONTENTS (blocks). Returns the replacement of a tag it
// knows, nullopt for any other. Usable directly as a TagHandler.
std::optional<std::string> handle_frame_tags(const FoundTag &tag);
// The same handler reading the data folder from `base`.
TagHandler frame_tag_handler(Base base);

// The pieces, for the console's preview and for tests.
// Row content of the tab bar with tab `current` (1..6) shown "on".
std::string frame_tab_bar(Base base, int current);
// The eight stylesheet rules built from the appearance fonts.
std::string frame_stylesheet(Base base);
// The company logo linked to the company website.
std::string frame_logo_link(Base base);
// Names of the fonts the appearance settings number 0..9 ("Arial" ...).
const char *frame_font_name(int number);

// The two permission flags: UserEdit of schedule_config.dat and MakeBooking
// of resource_config.dat.
bool schedule_user_edit(Base base);
bool resource_make_booking(Base base);
// ViewBooking of resource_config.dat (the bookings may be seen on the site),
// and ShowPage of the resources' settings (the tab is shown).
bool resource_view_booking(Base base);
bool resource_page_shown(Base base);

} // namespace vv::cgi
