#pragma once
// The contents the rewriter writes in turn, known to the test that kills it:
// every state a file may be left in after a kill is one of these.
#include <array>
#include <string>
#include <vector>

#include "directory/profile_database.h"
#include "foundation/time_items.h"

namespace vv::durability {

// Two lists of different lengths and texts, large enough that one save takes
// a while.
inline std::array<std::vector<TimeItem>, 2> time_item_lists() {
    std::array<std::vector<TimeItem>, 2> lists;
    for (int which = 0; which < 2; ++which)
        for (int i = 0; i < 1500 + 300 * which; ++i) {
            TimeItem &item =
                add_time_item(lists[which], "list " + std::to_string(which) + " item " + std::to_string(i),
                              DateTime{37000.0 + i / 24.0}, DateTime{37000.0 + (i + 1) / 24.0});
            item.extra_text = std::string(static_cast<std::size_t>(i % 40), 'x');
        }
    return lists;
}

// The settings file: many fixed pairs and one whose value changes.
inline constexpr const char *kChangingKey = "Changing";
inline constexpr int kFixedPairs = 400;
inline std::string fixed_key(int i) {
    return "Key" + std::to_string(i);
}
inline std::string fixed_value(int i) {
    return "value number " + std::to_string(i) + std::string(40, '.');
}
inline std::string changing_value(int which) {
    return which ? "second" : "first value, longer";
}

// Profiles that take turns in MasterUser.dat.
inline constexpr int kProfiles = 6;
inline directory::Profile profile(int i) {
    directory::Profile p;
    p.first_name = "First" + std::to_string(i);
    p.last_name = "Last" + std::to_string(i);
    p.company = "Company";
    p.job_description = std::string(200, static_cast<char>('a' + i));
    directory::set_skills(p, {"Skill " + std::to_string(i)});
    return p;
}

} // namespace vv::durability
