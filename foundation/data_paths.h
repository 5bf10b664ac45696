#pragma once
// Where every file of the system lives, relative to a program's current
// folder. The console runs in the install root; the CGI programs run in the
// web root's cgi-bin folder, four levels below it, and put "..\..\..\..\" in
// front of every data path.
#include <string>

namespace vv {

enum class Base { Console, Cgi };

inline constexpr const char* kCgiPrefix = "..\\..\\..\\..\\";

// `relative` is a path below the install root, such as
// "Data\\ProgData\\Configuration\\INI\\server_config.dat".
inline std::string data_path(Base base, const std::string& relative) {
    return base == Base::Cgi ? kCgiPrefix + relative : relative;
}

inline constexpr const char* kIniFolder = "Data\\ProgData\\Configuration\\INI\\";

// The keyed settings files in kIniFolder, one per area. Every program and
// screen names them through these.
inline constexpr const char* kServerConfigFile = "server_config.dat";
inline constexpr const char* kServerAppearanceFile = "server_appearance.dat";
inline constexpr const char* kServerStatsFile = "server_stats.dat";
inline constexpr const char* kServerLogsConfigFile = "server_logs_config.dat";
inline constexpr const char* kScheduleConfigFile = "schedule_config.dat";
inline constexpr const char* kResourceConfigFile = "resource_config.dat";
inline constexpr const char* kDirectoryConfigFile = "directory_config.dat";
inline constexpr const char* kOnlineConfigFile = "online_config.dat";

// The settings file `name` (for example "server_config.dat") from `base`.
inline std::string settings_path(Base base, const std::string& name) {
    return data_path(base, std::string(kIniFolder) + name);
}

} // namespace vv
