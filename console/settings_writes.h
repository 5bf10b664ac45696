#pragma once
// Writing settings from the screens. A screen writes several keys of one file
// in a row; if one write fails, the file is put back as it was before the
// first and the platform's error is shown in the message window.
#include <string>
#include <utility>
#include <vector>

namespace vv::console {

using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// Writes the pairs in order to the settings file `path` (a system path).
// Returns false after a failure, which has been shown in the message window
// with `caption`; the file then holds what it held before the call.
bool write_settings(const std::string& path, const SettingPairs& pairs, const std::string& caption);

// select_settings_file + read_setting. An unreadable file gives empty values
// and is reported once in the message window instead of ending the screen.
std::string read_setting_of(const std::string& path, const std::string& key);

inline std::string ini_path(const std::string& name) { return "Data\\ProgData\\Configuration\\INI\\" + name; }

} // namespace vv::console
