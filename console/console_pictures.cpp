/*
 * Loads console pictures and icons by name from the image folder; the white-clear variant masks
 * the white pixels of a loaded picture and leaves a null picture as it is.
 */
#include "console/console_pictures.h"

#include <QBitmap>

#include "platform/qt/qt_pictures.h"

namespace vv::console {

QPixmap console_picture(const std::string& name) { return qt::load_picture(image_path(name)); }
QPixmap console_picture_white_clear(const std::string& name) {
    QPixmap p = console_picture(name);
    if (!p.isNull()) p.setMask(p.createMaskFromColor(Qt::white));
    return p;
}
QIcon console_icon(const std::string& name) { return qt::load_icon(image_path(name)); }

} // namespace vv::console
