// Loading a month's time-item file and reading a settings file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/tesmon_standard_ini.h"
#include "foundation/time_items.h"
#include "platform/paths.h"

namespace {

// Makes a new, empty folder under the system temporary directory: mkdtemp replaces the six X
// characters in place, in the string's own writable buffer, and a failure throws rather than
// letting the benchmark write elsewhere.
std::string temp_folder() {
    std::string path = (std::filesystem::temp_directory_path() / "vvbench-XXXXXX").string();
    if (!mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed");
    return path;
}

// A time-item file of 1,000 items with texts like the schedule's.
void load_time_items_1000(benchmark::State& state) {
    const std::string folder = temp_folder();
    const std::string path = folder + "/Sch_y2003_m3";
    std::vector<vv::TimeItem> items;
    for (int i = 0; i < 1000; ++i)
        vv::add_time_item(items, "\xA1type\xA1meeting\xA1with\xA1Sales team " + std::to_string(i),
                          vv::DateTime{37681.0 + i % 31 + 0.375}, vv::DateTime{37681.0 + i % 31 + 0.5});
    // The file is written once, before any timing, so each iteration measures only
    // load_time_items; i % 31 spreads the items over 31 days, and each item ends 0.125 after it
    // starts.
    vv::save_time_items(path, items);
    for (auto _ : state) benchmark::DoNotOptimize(vv::load_time_items(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(load_time_items_1000)->Unit(benchmark::kMicrosecond);

// Selecting a settings file of 50 pairs (a fresh load each time) and reading
// every key.
void select_and_read_50_settings(benchmark::State& state) {
    const std::string folder = temp_folder();
    const std::string path = folder + "/server_appearance.dat";
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\xA1<Key" + std::to_string(i) + ">\xA1\r\nvalue number " + std::to_string(i) + "\r\n";
    vv::platform::write_file_atomic(path, text);
    for (auto _ : state) {
        // Resetting the store before selecting makes every iteration load the file afresh instead
        // of finding it already selected.
        vv::reset_settings_store();
        vv::select_settings_file(path);
        for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(vv::read_setting("key" + std::to_string(i)));
    }
    // Reset again so that nothing run later still holds this file's settings once its folder is
    // removed.
    vv::reset_settings_store();
    std::filesystem::remove_all(folder);
}
BENCHMARK(select_and_read_50_settings)->Unit(benchmark::kMicrosecond);

} // namespace
