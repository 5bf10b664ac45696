#include "console/console_pictures.h"

#include "platform/qt/qt_pictures.h"

namespace vv::console {

QPixmap console_picture(const std::string& name) { return qt::load_picture(image_path(name)); }
QIcon console_icon(const std::string& name) { return qt::load_icon(image_path(name)); }

} // namespace vv::console
