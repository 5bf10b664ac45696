/*
 * Paints the Credits page: the centred title picture, the boxes picture with a thank-you paragraph
 * beside it, and a two-column list of credits below.
 */
#include "console/help/help_credits.h"

#include <QPainter>

#include "console/console_pictures.h"

namespace vv::console {

Thelp_credits::Thelp_credits(QWidget* parent)
    : QWidget(parent), title_(console_picture("System_help_credits_title.bmp")),
      boxes_(console_picture("System_help_credits_boxes.bmp")) {
    setObjectName(QStringLiteral("help_credits1"));
}

void Thelp_credits::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    int y = 10;
    if (!title_.isNull()) {
        p.drawPixmap((width() - title_.width()) / 2, y, title_);
        // Content starts 15 pixels below the title. If the title picture is missing, it starts at
        // a fixed y of 50.
        y += title_.height() + 15;
    } else {
        y += 40;
    }
    if (!boxes_.isNull()) p.drawPixmap(20, y, boxes_);
    // The text column begins 20 pixels right of the boxes picture, which is drawn at x 20. Without
    // the picture, it begins at x 30.
    const int x = boxes_.isNull() ? 30 : 40 + boxes_.width();
    QFont f = font();
    f.setPointSize(10);
    p.setFont(f);
    p.drawText(QRect(x, y, width() - x - 20, 80), Qt::TextWordWrap,
               QStringLiteral("Thank you for choosing Vuriruri-Veltrane.  This intranet was built by a small team "
                              "who wanted an office's shared knowledge to be one click away for everyone."));
    QFont b = f;
    b.setBold(true);
    // The 80-pixel paragraph plus a 10-pixel gap. The credit lines are drawn at baselines 22
    // pixels apart from here.
    y += 90;
    const char* const credits[][2] = {{"Web server and console", "The Vuriruri-Veltrane team"},
                                      {"Site pages and widgets", "The Vuriruri-Veltrane team"},
                                      {"Artwork", "The Vuriruri-Veltrane team"},
                                      {"Built with", "Qt, GoogleTest and the Debian project"}};
    for (const auto& c : credits) {
        p.setFont(b);
        p.drawText(x, y, QString::fromLatin1(c[0]));
        p.setFont(f);
        // The second column is a fixed 190 pixels right of the first, so a longer first-column
        // label would overlap it.
        p.drawText(x + 190, y, QString::fromLatin1(c[1]));
        y += 22;
    }
}

} // namespace vv::console
