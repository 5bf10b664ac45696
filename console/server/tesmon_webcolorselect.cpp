/*
 * Shows a colour as a framed square button, with an optional Change button, and lets the user pick
 * a new one in a web colour dialog. Colours are packed with red in the low byte, green in the next
 * and blue in the third, and to_qcolor and from_qcolor convert both ways.
 */
#include "console/server/tesmon_webcolorselect.h"

#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "platform/qt/qt_web_colour_dialog.h"

namespace vv::console {

// 0x0080FF gives red 255, green 128 and blue 0.
QColor to_qcolor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
Colour from_qcolor(const QColor& c) {
    return static_cast<Colour>(c.red()) | (static_cast<Colour>(c.green()) << 8) | (static_cast<Colour>(c.blue()) << 16);
}

Ttesmon_webcolorselect::Ttesmon_webcolorselect(QWidget* parent, int square, bool with_button)
    : QWidget(parent), square_(square) {
    setToolTip(QStringLiteral("Click here to select a new color"));
    square_button_ = new QToolButton(this);
    square_button_->setObjectName(QStringLiteral("square"));
    square_button_->setGeometry(0, 0, square, square);
    square_button_->setIconSize(QSize(square, square));
    square_button_->setAutoRaise(true);
    square_button_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    square_button_->setCursor(Qt::PointingHandCursor);
    square_button_->setToolTip(toolTip());
    connect(square_button_, &QToolButton::clicked, this, &Ttesmon_webcolorselect::choose);
    if (with_button) {
        button_ = new QPushButton(QStringLiteral("Change ..."), this);
        button_->setObjectName(QStringLiteral("change"));
        button_->setGeometry(35, 5, 65, 25);
        button_->setToolTip(QStringLiteral("Click here to select a new color"));
        connect(button_, &QPushButton::clicked, this, &Ttesmon_webcolorselect::choose);
        resize(100, 35);
    } else {
        resize(square, square);
    }
    // Starts at black, which also draws the first square.
    set_colour(0);
}

void Ttesmon_webcolorselect::set_colour(Colour c) {
    // Bits above the 24 colour bits are dropped.
    colour_ = c & 0xFFFFFF;
    // The square, drawn when the colour changes. Its frame stands out from
    // the colour: black on light colours, white on dark ones.
    QPixmap picture(square_, square_);
    const QColor q = to_qcolor(colour_);
    picture.fill(q);
    QPainter p(&picture);
    // (200, 50, 30) sums to 280 and gets a black frame; pure blue sums to 255 and gets a white
    // one.
    p.setPen(q.red() + q.green() + q.blue() >= 280 ? Qt::black : Qt::white);
    p.drawRect(0, 0, square_ - 1, square_ - 1);
    p.end();
    square_button_->setIcon(QIcon(picture));
}

void Ttesmon_webcolorselect::choose() {
    qt::WebColourDialog dialog(to_qcolor(colour_), this);
    // A cancelled dialog leaves the colour unchanged and emits nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    set_colour(from_qcolor(dialog.colour()));
    emit colour_chosen(colour_);
}

} // namespace vv::console
