#pragma once
// The icons of links and files: 32 by 32 pictures kept twice, as a bitmap
// for the console (Data\Online\Images\) and as a GIF for the site, plus the
// 16 by 16 GIF the site's tree shows ("icon_" and the web icon name).
#include <QImage>
#include <QString>
#include <string>

namespace vv::console {

inline constexpr int kIconSize = 32;

// The icon the desktop's icon theme gives the type of the file at `native`,
// drawn at 32 by 32 on white; a plain document picture when the theme has none.
QImage file_type_icon(const QString &native);
// The picture file at `native` (a GIF's first frame) stretched to 32 by 32;
// a null image when the file is not a picture that can be read.
QImage picture_icon(const QString &native);

struct NodeIcon {
    std::string icon;        // <prefix>N.BMP, the `icon` value
    std::string filenamegif; // <prefix>N.GIF, the `filenamegif` value
};
// Saves a 32 by 32 icon under the next free number of `prefix` ("online" or
// "urlicon") as a bitmap and as a GIF. Raises EInOutError.
NodeIcon save_node_icon(const QImage &icon, const std::string &prefix);
// Makes the site's 16 by 16 icon "icon_" + `filenamegif` from the console
// icon `icon`, when that bitmap exists. Raises EInOutError.
void save_web_icon(const std::string &icon, const std::string &filenamegif);

} // namespace vv::console
