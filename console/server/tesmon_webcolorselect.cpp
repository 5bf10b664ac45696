#include "console/server/tesmon_webcolorselect.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/qt/qt_web_colour_dialog.h"

namespace vv::console {

QColor to_qcolor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
Colour from_qcolor(const QColor& c) {
    return static_cast<Colour>(c.red()) | (static_cast<Colour>(c.green()) << 8) | (static_cast<Colour>(c.blue()) << 16);
}

Ttesmon_webcolorselect::Ttesmon_webcolorselect(QWidget* parent, int square, bool with_button)
    : QWidget(parent), square_(square) {
    setToolTip(QStringLiteral("Click here to select a new color"));
    setCursor(Qt::PointingHandCursor);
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
}

void Ttesmon_webcolorselect::set_colour(Colour c) {
    colour_ = c & 0xFFFFFF;
    update();
}

void Ttesmon_webcolorselect::choose() {
    qt::WebColourDialog dialog(to_qcolor(colour_), this);
    if (dialog.exec() != QDialog::Accepted) return;
    set_colour(from_qcolor(dialog.colour()));
    emit colour_chosen(colour_);
}

void Ttesmon_webcolorselect::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = to_qcolor(colour_);
    p.fillRect(QRect(0, 0, square_, square_), c);
    // The frame stands out from the colour: black on light colours, white on dark ones.
    p.setPen(c.red() + c.green() + c.blue() >= 280 ? Qt::black : Qt::white);
    p.drawRect(0, 0, square_ - 1, square_ - 1);
}

void Ttesmon_webcolorselect::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && QRect(0, 0, square_, square_).contains(event->pos())) choose();
}

} // namespace vv::console
