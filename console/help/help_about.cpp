/*
 * Paints the About page by hand and makes the first-run guide's three step blocks act as buttons.
 * kSteps holds each step's vertical positions, picture, title, text and hint. step_area turns
 * those positions into clickable rectangles, and the mouse-move, mouse-release and tooltip
 * handlers all test against them. A click stores the step in step_, repaints so an arrow marks
 * that step in the left strip, and emits step_clicked.
 */
#include "console/help/help_about.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "console/console_pictures.h"

namespace vv::console {
namespace {

struct Step {
    // title_y is the top of the step's title, and step_area also uses it to bound the clickable
    // area. picture_y is the top of its picture, drawn at x 79.
    int title_y, picture_y;
    const char* picture;
    const char* title;
    const char* text;
    const char* hint;
};

const Step kSteps[3] = {
    {240, 250, "System_help_about_step1.bmp", "Configure The Server Settings",
     "Select the server Port and whether or not to automatically start your server.  If you are not sure about "
     "these setting use their default values, and continue on to step 2.",
     "Click here to start your 5 minute setup"},
    {320, 323, "System_help_about_step2.bmp", "Choose The Site's Appearance",
     "Choose what colors and images to use with your Vuriruri site.  Here you can customize the look and feel of "
     "the site.",
     "Click here to proceed with step 2 of your 5 minute setup"},
    {390, 410, "System_help_about_step3.bmp", "Start The Server",
     "Now that you have finished configuring you Vuriruri Site, all that is left is to start the server.  The "
     "server must be online for your employees to use the site; you start it under the \"Vuriruri Server\" menu.",
     "Click here to proceed with the final step of your 5 minute setup"},
};

const char* const kWelcome =
    "Welcome to Vuriruri-Veltrane, the intranet for the small business.  In a few minutes your office has its own "
    "site with an employee directory, a company calendar and the management of shared resources such as meeting "
    "rooms, cars and projectors, all reached from any web browser on your network.";

} // namespace

Thelp_about::Thelp_about(QWidget* parent)
    : QWidget(parent), logo_(console_picture("System_help_about_logo.bmp")),
      title_(console_picture("System_help_about_title.bmp")) {
    setObjectName(QStringLiteral("help_about1"));
    // Mouse tracking delivers move events with no button held, which mouseMoveEvent needs to
    // switch the cursor over the steps.
    setMouseTracking(true);
    static const char* const arrows[3] = {"System_help_about_arrow1.bmp", "System_help_about_arrow2.bmp",
                                          "System_help_about_arrow3.bmp"};
    for (std::size_t i = 0; i < 3; ++i) {
        step_pictures_[i] = console_picture(kSteps[i].picture);
        arrows_[i] = console_picture(arrows[i]);
    }
}

void Thelp_about::set_guide_step(int step) {
    step_ = step;
    update();
}

QRect Thelp_about::step_area(int step) const {
    const int top = kSteps[step - 1].title_y;
    // Each area ends 5 pixels above the next step's title. The last one is 75 pixels tall, so step
    // 1 spans y 240 to 315 and step 3 spans 390 to 465. step must be 1 to 3, because it indexes
    // kSteps directly.
    const int bottom = step < 3 ? kSteps[step].title_y - 5 : top + 75;
    return QRect(QPoint(80, top), QPoint(width() - 10, bottom));
}

void Thelp_about::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(0, 0, 50, height(), QColor(226, 219, 190));
    p.fillRect(50, 0, 6, height(), QColor(168, 164, 150));

    // Without a logo, the separator line and the welcome text extend to 5 pixels from the right
    // edge.
    int logo_left = width() - 5;
    if (!logo_.isNull()) {
        logo_left = width() - 5 - logo_.width();
        p.drawPixmap(logo_left, 4, logo_);
    }
    if (!title_.isNull()) p.drawPixmap((width() - title_.width()) / 2, 10, title_);
    p.setPen(QColor(168, 164, 150));
    p.drawLine(80, 100, logo_left - 20, 100);

    QFont text = font();
    text.setPointSize(9);
    p.setFont(text);
    p.setPen(Qt::black);
    // The welcome block is at least 100 pixels wide, even when a wide logo leaves less room. It is
    // clipped at 75 pixels tall, just above the bold line at y 200.
    p.drawText(QRect(80, 120, std::max(100, logo_left - 20 - 80), 75), Qt::TextWordWrap, QString::fromLatin1(kWelcome));
    QFont bold = text;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(80, 200 + QFontMetrics(bold).ascent(),
               QStringLiteral("To have your Vuriruri Site up and running follow these 3 easy steps."));

    for (int i = 0; i < 3; ++i) {
        const Step& s = kSteps[i];
        const QPixmap& pic = step_pictures_[static_cast<std::size_t>(i)];
        if (!pic.isNull()) p.drawPixmap(79, s.picture_y, pic);
        QFont t = bold;
        t.setPointSize(11);
        p.setFont(t);
        p.setPen(QColor(40, 64, 110));
        p.drawText(125, s.title_y + QFontMetrics(t).ascent(), QString::fromLatin1(s.title));
        p.setFont(text);
        p.setPen(Qt::black);
        // Each step's text sits 25 pixels under its title in a 50-pixel box, inside the step's
        // clickable area.
        p.drawText(QRect(125, s.title_y + 25, std::max(100, width() - 10 - 125), 50), Qt::TextWordWrap,
                   QString::fromLatin1(s.text));
    }

    // The arrows sit in the 50-pixel tan strip at the left. Their fixed positions are independent
    // of the step blocks' y values.
    static const QPoint arrow_at[3] = {{3, 118}, {4, 188}, {3, 50}};
    // A step_ of 0, or any value outside 1 to 3, draws no arrow.
    if (step_ >= 1 && step_ <= 3) {
        const QPixmap& arrow = arrows_[static_cast<std::size_t>(step_ - 1)];
        if (!arrow.isNull()) p.drawPixmap(arrow_at[step_ - 1], arrow);
    }
}

void Thelp_about::mouseMoveEvent(QMouseEvent* event) {
    bool over = false;
    for (int s = 1; s <= 3; ++s) over = over || step_area(s).contains(event->pos());
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Thelp_about::mouseReleaseEvent(QMouseEvent* event) {
    for (int s = 1; s <= 3; ++s) {
        // The areas do not overlap, so at most one step matches. A release outside all of them is
        // ignored.
        if (step_area(s).contains(event->pos())) {
            set_guide_step(s);
            emit step_clicked(s);
            return;
        }
    }
}

bool Thelp_about::event(QEvent* event) {
    // Tooltip events are always consumed. Over a step they show its hint; elsewhere they hide any
    // tooltip, so the widget never shows one of its own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int s = 1; s <= 3; ++s) {
            if (step_area(s).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), QString::fromLatin1(kSteps[s - 1].hint), this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace vv::console
