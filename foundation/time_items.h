#pragma once
// The time-item file: the binary list of dated items kept by the schedule
// (one file per month) and the resources (one file per resource and month).
// Little-endian; every load treats the file as untrusted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/date_time.h"

namespace vv {

struct TimeItem {
    std::int32_t version = 110;
    std::string text;
    DateTime start, end;
    std::uint32_t colour = 0x80000005u;
    std::int32_t image_index = -1;
    std::uint8_t kind = 0;
    std::uint32_t second_colour = 0x8000000Fu;
    std::uint8_t reminder = 0;
    std::uint8_t private_flag = 0;
    std::int32_t tag = 0;
    std::uint8_t extra_flag = 0;
    std::string extra_text;
    std::int32_t extra_value = 0; // stored only when version == 110

    friend bool operator==(const TimeItem&, const TimeItem&) = default;
};

// Items of the file in file order; a missing file gives an empty list. A file
// that ends inside an item (or claims more items than it can hold) raises
// EInOutError.
std::vector<TimeItem> load_time_items(const std::string& path);
// Writes the whole file (version 110, count, items) through a temporary file
// and an atomic rename. Raises EInOutError (the old file stays).
void save_time_items(const std::string& path, const std::vector<TimeItem>& items);
// Appends a new item with the defaults; a negative start or end is refused
// with std::invalid_argument("Invalid time range") and the list is unchanged.
TimeItem& add_time_item(std::vector<TimeItem>& items, const std::string& text, DateTime start, DateTime end);

// One read-modify-write cycle under the file's advisory lock: load, let
// `change` edit the list (return false to write nothing), save. Concurrent
// cycles on the same file from any process are serialised.
void update_time_items(const std::string& path, const std::function<bool(std::vector<TimeItem>&)>& change);

// The byte form, for tests and tools.
std::string encode_time_items(const std::vector<TimeItem>& items);
std::vector<TimeItem> decode_time_items(const std::string& bytes); // EInOutError when short

} // namespace vv
