#pragma once
// The figures about the intranet's content that the status screen shows.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/date_time.h"

namespace vv::console {

struct ContentFigures {
    std::int64_t employees = 0;
    std::int64_t future_events = 0;
    std::int64_t resources = 0;
    std::int64_t signed_out = 0;
    std::int64_t future_bookings = 0;
    std::int64_t online_resources = 0;
    std::int64_t online_folders = 0;
};

// Counts from the data folder (install root current). `previous` gives the
// online figures kept when the online structure cannot be read.
ContentFigures count_content(DateTime now, const ContentFigures& previous);

// Year and month of a monthly file name that ends in "_y" year "_m" month
// ("Sch_y2003_m3", "rRoom 1_y2003_m12"); nothing for other names.
struct YearMonth {
    int year = 0, month = 0;
};
std::optional<YearMonth> monthly_file_month(const std::string& name);

} // namespace vv::console
