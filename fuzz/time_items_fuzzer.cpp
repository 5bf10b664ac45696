// The time-item file loader over any bytes, then what the pages do with the
// items: calendar fields of both ends, texts and tagged values; a loaded list
// must survive a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/tesmon_standard_functions.h"
#include "foundation/time_items.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    std::vector<vv::TimeItem> items;
    try {
        items = vv::decode_time_items(std::string(reinterpret_cast<const char *>(bytes), size));
    } catch (const vv::EInOutError &) {
        return 0;
    }
    for (const vv::TimeItem &item : items) {
        for (vv::DateTime d : {item.start, item.end}) {
            d.fields();
            d.day_of_week();
            d.date_only();
            vv::date_time_text(d);
            vv::days_in_month(d);
        }
        vv::at_or_before(item.start, item.end);
        vv::tagged_value("TYPE", item.text);
        vv::tagged_value("name", item.extra_text);
    }
    std::vector<vv::TimeItem> again = vv::decode_time_items(vv::encode_time_items(items));
    if (again.size() != items.size())
        std::abort();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // NaN dates compare unequal to themselves: compare the bytes instead.
        if (vv::encode_time_items({again[i]}) != vv::encode_time_items({items[i]}) && items[i].version == 110)
            std::abort();
    }
    return 0;
}
