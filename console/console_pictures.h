#pragma once
// The console's own pictures live in Data\ProgData\Images\ below the install
// root; a missing one is left out.
#include <QIcon>
#include <QPixmap>
#include <string>

namespace vv::console {

inline std::string image_path(const std::string& name) { return "Data\\ProgData\\Images\\" + name; }
QPixmap console_picture(const std::string& name);
// The picture with its white pixels left transparent (drawn over a coloured ground).
QPixmap console_picture_white_clear(const std::string& name);
QIcon console_icon(const std::string& name);

} // namespace vv::console
