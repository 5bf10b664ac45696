#pragma once
// Small builders of stored events for the schedule's tests.
#include <string>
#include <utility>
#include <vector>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"

namespace vv::schedule::test {

// A tagged text from key and value pairs, in order, taken as they are.
inline std::string tagged(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text;
    for (const auto& [k, v] : fields)
        text += tagged_field(k, v);
    return text;
}

inline TimeItem stored_event(const std::string& text, DateTime start, DateTime end, std::uint8_t kind = 0) {
    TimeItem t;
    t.text = text;
    t.start = start;
    t.end = end;
    t.kind = kind;
    return t;
}

} // namespace vv::schedule::test
