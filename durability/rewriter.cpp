// A program that rewrites one data file over and over through the system's
// own writers, so that a test can kill it at any moment. Runs in the folder
// it is started in (the paths are the system's relative ones):
//   durability_rewriter time-items FILE      save_time_items, two lists in turn
//   durability_rewriter settings FILE        write_setting, two values in turn
//   durability_rewriter profiles             delete_profile of the first record
//                                            and append_profile, in turn
// It writes "ready\n" to its standard output once its first rewrite is done.
#include <cstdio>
#include <cstring>
#include <string>

#include "directory/profile_database.h"
#include "durability/rewrite_contents.h"
#include "foundation/tesmon_standard_ini.h"
#include "foundation/time_items.h"

using namespace vv;

namespace {

void ready() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "time-items" && argc == 3) {
        const auto lists = durability::time_item_lists();
        for (unsigned n = 0;; ++n) {
            save_time_items(argv[2], lists[n % 2]);
            if (n == 0)
                ready();
        }
    }
    if (mode == "settings" && argc == 3) {
        select_settings_file(argv[2]);
        for (unsigned n = 0;; ++n) {
            write_setting(durability::kChangingKey, durability::changing_value(n % 2));
            if (n == 0)
                ready();
        }
    }
    if (mode == "profiles" && argc == 2) {
        const auto files = directory::DirectoryFiles::at(Base::Console);
        for (unsigned n = 0;; ++n) {
            directory::delete_profile(files, 0);
            directory::append_profile(files, durability::profile(n % durability::kProfiles));
            if (n == 0)
                ready();
        }
    }
    std::fprintf(stderr, "usage: durability_rewriter time-items FILE | settings FILE | profiles\n");
    return 2;
}
