/*
 * Loads a picture named by a system path as a QPixmap, or as an icon built from it, and returns an
 * empty result when the file is absent or its bytes do not read as an image.
 */
#include "platform/qt/qt_pictures.h"

#include <QFile>
#include <QImageReader>

#include "platform/paths.h"

namespace vv::qt {

QPixmap load_picture(std::string_view system_path) {
    if (!platform::file_exists(system_path)) return {};
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(platform::native_path(system_path))));
    // The format comes from the file's contents rather than its extension.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return QPixmap::fromImage(image);
}

QIcon load_icon(std::string_view system_path) {
    QPixmap p = load_picture(system_path);
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace vv::qt
