// The keyed settings store reading a file of any bytes, then answering reads
// and rewriting it with one more pair (the rewrite must keep every pair).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"

namespace {
std::string file_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Paths of the system are relative to the current folder.
    char dir[] = "/tmp/vv_settings_fuzz_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        std::abort();
    file_path = "fuzz_config.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    FILE *f = std::fopen(file_path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    vv::reset_settings_store();
    try {
        vv::select_settings_file(file_path);
        for (const char *key : {"Port", "ShowPage", "", "=", "a b", "port"})
            vv::read_setting(key);
        // A key taken from the file's own first line.
        std::string first(reinterpret_cast<const char *>(bytes), size);
        first = first.substr(0, first.find_first_of("\r\n="));
        const std::string before = vv::read_setting(first);
        vv::write_setting("FuzzAdded", "value");
        vv::reset_settings_store();
        vv::select_settings_file(file_path);
        if (vv::read_setting("FuzzAdded") != "value")
            std::abort();
        if (first.find_first_of("\r\n") == std::string::npos && vv::read_setting(first) != before &&
            first != "FuzzAdded")
            std::abort(); // a rewrite changed another pair
    } catch (const vv::EInOutError &) {
    } catch (const std::invalid_argument &) {
    }
    vv::reset_settings_store();
    return 0;
}
