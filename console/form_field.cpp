/*
 * Base panel for the console's field editors. The constructor fixes the height. A subclass creates
 * its boxes, registers each with add_box, and lays them out in its place(W), which resizeEvent
 * calls with the current width. add_box and set_caption build each box's accessible name from the
 * caption and the box's part. This works in either order, because a later caption renames every
 * box registered so far. paintEvent fills the background and draws the bold caption; the boxes
 * paint themselves on top.
 */
#include "console/form_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "console/console_pictures.h"
#include "console/screen_parts.h"

namespace vv::console {

Tform_field::Tform_field(int height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    // The starting width is only a default; a resize later drives place() with the real width.
    resize(400, height);
}

void Tform_field::add_box(QWidget* box, const QString& part) {
    // One-line boxes keep the height of a row's box whatever the style.
    if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box))
        box->setFixedHeight(kLineBoxHeight);
    boxes_.push_back({box, part});
    // This uses the caption as it stands now. If add_box runs before set_caption, the name is
    // corrected when set_caption loops over boxes_.
    set_accessible_name(box, part.isEmpty() ? caption_ : caption_ + QLatin1Char(' ') + part);
}

QPushButton* Tform_field::dot_button(bool red, const QString& hint) {
    auto* b = new QPushButton(this);
    b->setIcon(console_icon(red ? "System_dot_red.BMP" : "System_dot_blue.BMP"));
    b->setIconSize(QSize(11, 11));
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->resize(15, 15);
    return b;
}

QPushButton* Tform_field::make_clear_button(const QString& hint) {
    // The button is remembered in clear_, so that set_caption can later rename it to "Clear " plus
    // the new caption.
    clear_ = dot_button(true, hint);
    clear_->setObjectName(QStringLiteral("clear"));
    clear_->setAccessibleName(QStringLiteral("Clear ") + caption_);
    return clear_;
}

void Tform_field::place_box(int W, QWidget* box, QPushButton* clear) {
    // For W = 400 and a box 200 wide, the box's left edge is 400 - 200 - 43 = 157.
    box->move(W - box->width() - 43, xBorder);
    // geometry().right() is the box's last pixel column, so + 1 + 5 leaves a 5-pixel gap. In the
    // example above, right() is 356 and the button goes to x 362, 6 pixels lower than the box.
    clear->move(box->geometry().right() + 1 + 5, xBorder + 6);
}

void Tform_field::set_caption(const QString& caption) {
    caption_ = caption;
    // An empty part gives the bare caption; otherwise the part is appended after a space, as in
    // add_box.
    for (const Box& b : boxes_)
        set_accessible_name(b.widget, b.part.isEmpty() ? caption : caption + QLatin1Char(' ') + b.part);
    if (clear_)
        clear_->setAccessibleName(QStringLiteral("Clear ") + caption);
    update();
}

void Tform_field::set_hint(const QString& hint) {
    // The same hint is set on every registered box. The clear button keeps its own tooltip.
    for (const Box& b : boxes_)
        b.widget->setToolTip(hint);
}

void Tform_field::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // place() is pure virtual, so every subclass must lay out its boxes here on each width change.
    place(width());
}

void Tform_field::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), xBackcolor);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(xTextcolor);
    // The caption's baseline is its ascent below xBorder + 3, so the top of the text sits about 3
    // pixels under the border.
    p.drawText(8, xBorder + 3 + QFontMetrics(f).ascent(), caption_);
}

} // namespace vv::console
