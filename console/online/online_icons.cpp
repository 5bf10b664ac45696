/*
 * Makes the 32 by 32 pictures of links and files and saves them. file_type_icon draws the desktop
 * theme's icon for a file's type, and picture_icon draws a picture file's first frame, both on a
 * white square. save_node_icon stores a picture under the next free number as a BMP for the
 * console and a GIF for the site. save_web_icon rereads a stored BMP and writes the site's "icon_"
 * GIF from it. Picture and QImage are converted through RGB32 with the alpha byte dropped.
 */
#include "console/online/online_icons.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

#include "foundation/tesmon_standard_functions.h"
#include "online/online_tree.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/qt/qt_gif.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

QImage blank_icon() {
    // Both icon makers paint onto this opaque white square, so transparent parts of an icon come
    // out white.
    QImage image(kIconSize, kIconSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void write_picture(const std::string &path, const QByteArray &bytes) {
    // An empty buffer means the encoder failed; throwing here keeps a zero-length picture from
    // being written.
    if (bytes.isEmpty())
        throw EInOutError(0, platform::native_path(path) + ": the picture could not be encoded");
    platform::write_file_atomic(path,
                                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray bmp_bytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

Picture to_picture(const QImage &image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture p;
    p.width = rgb.width();
    p.height = rgb.height();
    p.pixels.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return p;
}

QImage to_image(const Picture &p) {
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            image.setPixel(x, y, 0xFF000000u | p.at(x, y));
    return image;
}

} // namespace

QImage file_type_icon(const QString &native) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(native);
    // The specific type icon is tried first, then the generic one, then the style's plain file
    // icon when the theme has neither.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QImage image = blank_icon();
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

QImage picture_icon(const QString &native) {
    QImageReader reader(native);
    reader.setDecideFormatFromContent(true);
    // A file that cannot be read gives a null image, which callers treat as "not a picture".
    const QImage frame = reader.read(); // the first frame of an animation
    if (frame.isNull())
        return {};
    QImage image = blank_icon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(image.rect(), frame);
    return image;
}

NodeIcon save_node_icon(const QImage &icon, const std::string &prefix) {
    // The number is taken once, so the BMP and the GIF share it: prefix "online" with number 7
    // gives online7.BMP and online7.GIF.
    const std::string number = std::to_string(online::next_icon_number(Base::Console, prefix));
    NodeIcon names{prefix + number + ".BMP", prefix + number + ".GIF"};
    // Only pictures that are not already 32 by 32 are rescaled, and the aspect ratio is ignored.
    const QImage sized =
        icon.size() == QSize(kIconSize, kIconSize)
            ? icon
            : icon.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The GIF is written before the BMP; if the GIF fails, no BMP is written and no names are
    // returned.
    write_picture(online::kWebIconsFolder + names.filenamegif, qt::gif_bytes(sized));
    write_picture(online::kIconsFolder + names.icon, bmp_bytes(sized));
    return names;
}

void save_web_icon(const std::string &icon, const std::string &filenamegif) {
    const std::string bitmap = online::kIconsFolder + icon;
    // Nothing is done when either name is empty or the bitmap is absent, so the node keeps
    // whatever site icon it has.
    if (icon.empty() || filenamegif.empty() || !platform::file_exists(bitmap))
        return;
    QImageReader reader(qt::native_to_qstring(platform::native_path(bitmap)));
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return; // not a picture: the node keeps the web icon it has
    // A picture narrower or shorter than 32 in either direction is stretched to 32 by 32; larger
    // ones go on at the size they were read.
    if (image.width() < kIconSize || image.height() < kIconSize)
        image = image.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    write_picture(std::string(online::kWebIconsFolder) + "icon_" + filenamegif,
                  qt::gif_bytes(to_image(halve_picture(to_picture(image)))));
}

} // namespace vv::console
