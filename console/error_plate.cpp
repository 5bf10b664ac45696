/*
 * Draws a note plate by hand: a white box with a one-pixel black frame, the information picture at
 * the top left, and the text wrapped beside it.
 */
#include "console/error_plate.h"

#include <QPainter>

#include "console/console_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

Terror_plate::Terror_plate(const std::string& text, QWidget* parent)
    : QWidget(parent), text_(qt::to_qstring(text)), picture_(console_picture("System_icon_info_1.BMP")) {}

void Terror_plate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The picture sits at (3, 2). The text starts at x = 22 so that it clears a picture about 16
    // pixels wide. If the picture fails to load, that gap is still kept.
    if (!picture_.isNull()) p.drawPixmap(3, 2, picture_);
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    // The text box runs from x 22 to 2 pixels inside the right edge and stops 2 pixels above the
    // bottom frame. Text longer than the plate's height is clipped.
    p.drawText(QRect(22, 3, width() - 22 - 2, height() - 5), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
}

} // namespace vv::console
