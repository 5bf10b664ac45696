#include "console/settings_writes.h"

#include <set>
#include <stdexcept>

#include "console/message_windows.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::console {

bool write_settings(const std::string& path, const SettingPairs& pairs, const std::string& caption) {
    std::string before;
    bool existed = false;
    try {
        existed = platform::read_file_if_exists(path, before);
        select_settings_file(path);
        for (const auto& [key, value] : pairs) write_setting(key, value);
        return true;
    } catch (const std::exception& e) {
        const std::string message = e.what();
        try {
            if (existed) {
                platform::write_file_atomic(path, before);
            } else {
                platform::remove_file(path);
            }
        } catch (const std::exception&) {
            // The message below already tells that the file could not be written.
        }
        reset_settings_store();
        show_message("\r\n" + message, caption, kErrorPicture);
        return false;
    }
}

std::optional<std::string> try_read_setting(const std::string& path, const std::string& key) {
    try {
        select_settings_file(path);
        return read_setting(key);
    } catch (const EInOutError& e) {
        // Shown once per file, so that a screen reading many keys of an
        // unreadable file does not stack up messages.
        static std::set<std::string> reported;
        if (reported.insert(path).second) show_message("\r\n" + std::string(e.what()), "Settings", kErrorPicture);
        return std::nullopt;
    }
}

std::string read_setting_of(const std::string& path, const std::string& key) {
    return try_read_setting(path, key).value_or(std::string());
}

} // namespace vv::console
