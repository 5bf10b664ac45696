#pragma once
// Pictures of the console, named by system paths ("Data\ProgData\Images\x.bmp").
// A picture that is missing or unreadable gives an empty result: callers
// check isNull() and leave the picture out.
#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace vv::qt {

QPixmap load_picture(std::string_view system_path);
QIcon load_icon(std::string_view system_path);

} // namespace vv::qt
