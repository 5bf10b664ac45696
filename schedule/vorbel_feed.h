#pragma once
// The company schedule as a calendar feed (vorbel.exe?page=ics): the events
// of the months around today that the site shows, titled and described as
// the details page shows them.
#include "cgi/ical_feed.h"
#include "foundation/date_time.h"

namespace vv::schedule {

// The feed's items and notes; a month file that cannot be read leaves its
// events out and gets a note.
cgi::Feed schedule_feed(DateTime today);

} // namespace vv::schedule
