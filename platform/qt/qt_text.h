#pragma once
// Text crossing between the system's cp1252 byte strings and Qt's strings.
// Only the window layer converts; everything below it keeps cp1252 bytes.
#include <QString>
#include <string>
#include <string_view>

namespace vv::qt {

QString to_qstring(std::string_view cp1252);
// Characters that cp1252 cannot hold become "?".
std::string from_qstring(const QString& text);

} // namespace vv::qt

namespace vv::qt {
// A native file-system path (bytes as the file system holds them) as a QString, and back.
QString native_to_qstring(const std::string& native);
std::string qstring_to_native(const QString& path);
} // namespace vv::qt
