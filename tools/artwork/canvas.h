#pragma once
// Shared drawing vocabulary of the artwork: the palette, fonts, blank
// canvases and the rounded tiles that carry the pictograms.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace artwork {

// One calm blue family with warm accents; every picture takes its colours
// from here so that the site and the console look like one product.
namespace colour {
inline const QColor blue{0x2F, 0x5D, 0x8C};       // brand blue: tabs, headings
inline const QColor blue_dark{0x1F, 0x3F, 0x63};  // text on light, shadows
inline const QColor blue_light{0xE4, 0xEC, 0xF5}; // soft panels
inline const QColor blue_mid{0x5B, 0x86, 0xB5};
inline const QColor amber{0xF0, 0xA0, 0x30}; // warm accent
inline const QColor coral{0xE0, 0x64, 0x4A};
inline const QColor rose{0xD2, 0x4E, 0x80};
inline const QColor green{0x2E, 0x9E, 0x6B};
inline const QColor teal{0x2A, 0x93, 0x9A};
inline const QColor purple{0x7A, 0x5A, 0xB5};
inline const QColor slate{0x5E, 0x6E, 0x82};
inline const QColor red{0xD6, 0x45, 0x41};
inline const QColor yellow{0xF2, 0xC1, 0x2E};
inline const QColor grey_line{0x9A, 0xA8, 0xB8};
inline const QColor paper{0xFA, 0xFB, 0xFD};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor navy{0x00, 0x00, 0x80};     // header of the site's month calendars
inline const QColor page_bar{0x3F, 0x64, 0x96}; // the directory's result heading and page bar
} // namespace colour

// Registers the DejaVu fonts shipped by Debian's fonts-dejavu-core, so that
// every run draws with the same faces whatever else is installed.
void load_fonts();
QFont sans(qreal pixels, bool bold = false);
QFont serif(qreal pixels, bool bold = false);

// A transparent (or filled) 32-bit canvas.
QImage canvas(int w, int h, const QColor &fill = Qt::transparent);

// A painter with anti-aliasing switched on.
class Paint : public QPainter {
  public:
    explicit Paint(QImage *img);
};

// A rounded square in the given colour with a soft top-to-bottom shading.
void tile(QPainter &p, const QRectF &r, const QColor &c, qreal radius);
// A vertical two-colour gradient fill of a rounded rectangle.
void gradient_rect(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius);
// Text centred in a rectangle.
void centred_text(QPainter &p, const QRectF &r, const QString &text, const QFont &f, const QColor &c);

} // namespace artwork
