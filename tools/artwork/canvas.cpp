/*
 * Implements the shared drawing helpers that the picture code builds on. load_fonts registers four
 * DejaVu font files with Qt's application font database and throws on the first one that fails to
 * load; sans and serif then ask for those faces by family name. canvas makes a premultiplied
 * 32-bit image filled with one colour, and Paint is the antialiased painter used on it.
 * gradient_rect, tile and centred_text wrap their drawing in save/restore, so the caller's pen,
 * brush and font are unchanged afterwards.
 */
#include "canvas.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>

#include <stdexcept>

namespace artwork {

void load_fonts() {
    static const char *const files[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    };
    for (const char *f : files)
        if (QFontDatabase::addApplicationFont(QString::fromUtf8(f)) < 0)
            throw std::runtime_error(std::string("font missing (install fonts-dejavu-core): ") + f);
}

namespace {
QFont make_font(const QString &family, qreal pixels, bool bold) {
    QFont f(family);
    // The size is rounded to whole pixels, so sans(13.6) yields a 14-pixel font.
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
} // namespace

QFont sans(qreal pixels, bool bold) {
    return make_font("DejaVu Sans", pixels, bold);
}
QFont serif(qreal pixels, bool bold) {
    return make_font("DejaVu Serif", pixels, bold);
}

QImage canvas(int w, int h, const QColor &fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

Paint::Paint(QImage *img) : QPainter(img) {
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
}

void gradient_rect(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void tile(QPainter &p, const QRectF &r, const QColor &c, qreal radius) {
    // The top of the gradient is the colour lightened to 112% and the bottom is darkened to 108%,
    // which gives a slight shading around the given colour.
    gradient_rect(p, r, c.lighter(112), c.darker(108), radius);
}

void centred_text(QPainter &p, const QRectF &r, const QString &text, const QFont &f, const QColor &c) {
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

} // namespace artwork
