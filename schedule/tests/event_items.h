#pragma once
// Test helpers: schedule events as the month files hold them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"

namespace vv::test {

// A tagged text of the pairs, in order, written as they are.
inline std::string tagged(const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string text;
    for (const auto &[k, v] : fields)
        text += tagged_field(k, v);
    return text;
}

// An item of a month file (kind 0: a timed event).
inline TimeItem item(const std::string &text, DateTime start, DateTime end, std::uint8_t kind = 0) {
    TimeItem i;
    i.text = text;
    i.start = start;
    i.end = end;
    i.kind = kind;
    return i;
}

} // namespace vv::test
