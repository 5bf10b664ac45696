/*
 * Counts the figures the status screen shows from the data folder. Monthly schedule and booking
 * files are recognized by the year and month at the end of their names. Only the items starting
 * within that month are compared with `now`. Employee, resource and online figures are counted
 * only when their modules are built in. The online figures carry over from `previous` whenever the
 * online tree cannot be read.
 */
#include "console/content_figures.h"

#include <string>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"
#include "platform/io_error.h"
#include "platform/paths.h"

#ifdef VV_HAVE_VV_DIRECTORY
#include "directory/profile_database.h"
#endif
#ifdef VV_HAVE_VV_RESOURCES
#include "resources/resource_store.h"
#endif
#ifdef VV_HAVE_VV_ONLINE
#include "online/online_tree.h"
#endif

namespace vv::console {
namespace {

// Only one to four ASCII digits pass, so signs and spaces are rejected and std::stoi cannot
// overflow.
bool all_digits(const std::string& s) {
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Calls `visit` for every item of every monthly file of `folder` whose item
// start lies in the month the file is named after.
template <class Visit> void for_items_in_their_month(const std::string& folder, Visit visit) {
    for (const std::string& encoded : platform::list_folder(folder)) {
        // The name is decoded before it is parsed, but the file is opened by its encoded name.
        const auto month = monthly_file_month(platform::decode_component(encoded));
        if (!month) continue;
        std::vector<TimeItem> items;
        try {
            items = load_time_items(folder + "\\" + encoded);
        } catch (const EInOutError&) {
            continue; // a damaged month file holds nothing that can be counted
        }
        for (const TimeItem& item : items) {
            const DateTimeFields f = item.start.fields();
            // Items whose start lies outside the file's named month are not counted.
            if (f.year == month->year && f.month == month->month) visit(item);
        }
    }
}

} // namespace

std::optional<YearMonth> monthly_file_month(const std::string& name) {
    // The last "_y" is used. For "rRoom 1_y2003_m12", the year is "2003" and the month is "12",
    // giving {2003, 12}.
    const auto y = name.rfind("_y");
    if (y == std::string::npos) return std::nullopt;
    const auto m = name.find("_m", y + 2);
    if (m == std::string::npos) return std::nullopt;
    const std::string year = name.substr(y + 2, m - y - 2);
    const std::string month = name.substr(m + 2);
    // A month of more than two digits is rejected here, and "_m13" is rejected by the range check
    // below.
    if (!all_digits(year) || !all_digits(month) || month.size() > 2) return std::nullopt;
    YearMonth ym{std::stoi(year), std::stoi(month)};
    if (ym.month < 1 || ym.month > 12) return std::nullopt;
    return ym;
}

ContentFigures count_content(DateTime now, const ContentFigures& previous) {
    ContentFigures f;
#ifdef VV_HAVE_VV_DIRECTORY
    f.employees = directory::profile_count(directory::DirectoryFiles::at(Base::Console));
#endif
#ifdef VV_HAVE_VV_RESOURCES
    const std::int64_t size = platform::file_size("Data\\Resources\\DataBase\\ResourceMaster.dat");
    // The count is the file size divided by the record size, so a partial record is dropped. A
    // missing or empty file counts as 0.
    f.resources = size > 0 ? size / static_cast<std::int64_t>(resources::kRecordSize) : 0;
#endif
    for_items_in_their_month("Data\\Schedule\\MonthlyData", [&](const TimeItem& event) {
        // Events starting at or after `now` count as future.
        if (at_or_before(now, event.start)) ++f.future_events;
    });
    for_items_in_their_month("Data\\Resources\\MonthlyData", [&](const TimeItem& booking) {
        // A booking counts as signed out when `now` lies within its start and end, both ends
        // included. A booking starting exactly at `now` counts both ways.
        if (at_or_before(booking.start, now) && at_or_before(now, booking.end)) ++f.signed_out;
        if (at_or_before(now, booking.start)) ++f.future_bookings;
    });
    f.online_resources = previous.online_resources;
    f.online_folders = previous.online_folders;
#ifdef VV_HAVE_VV_ONLINE
    try {
        const online::OnlineTree tree = online::load_tree(Base::Console);
        // The figures are zeroed only after the tree has loaded, so a failed load keeps the
        // previous values.
        f.online_resources = f.online_folders = 0;
        // Each node whose type is "directory" counts as a folder, and every other node as a
        // resource.
        for (std::size_t i = 0; i < tree.size(); ++i)
            ++(tree.value(i, "type") == "directory" ? f.online_folders : f.online_resources);
    } catch (const std::exception&) {
        f.online_resources = previous.online_resources; // the figure stays as it was
        f.online_folders = previous.online_folders;
    }
#endif
    return f;
}

} // namespace vv::console
