#pragma once
// Writing settings from the screens. A screen writes several keys of one file
// in a row; if one write fails, the file is put back as it was before the
// first and the platform's error is shown in the message window.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data_paths.h"

namespace vv::console {

using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// Writes the pairs in order to the settings file `path` (a system path).
// Returns false after a failure, which has been shown in the message window
// with `caption`; the file then holds what it held before the call.
bool write_settings(const std::string& path, const SettingPairs& pairs, const std::string& caption);

// select_settings_file + read_setting. An unreadable file gives no value and
// is reported once in the message window instead of ending the screen.
std::optional<std::string> try_read_setting(const std::string& path, const std::string& key);
// As try_read_setting, an unreadable file giving empty values.
std::string read_setting_of(const std::string& path, const std::string& key);

// The console's path of a settings file (kServerConfigFile ...).
inline std::string ini_path(const std::string& name) { return settings_path(Base::Console, name); }

} // namespace vv::console
