/*
 * Shows the splash for five ticks of a one-second timer and, when a main window was given, raises
 * the splash once more at the third tick. An application-wide event filter watches every object,
 * so any modal window or dialog being shown hides the splash at once. start installs the filter,
 * and step_aside removes it and stops the timer, so either way of ending leaves nothing running.
 */
#include "console/splash_form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include "console/console_pictures.h"

namespace vv::console {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(console_picture("System_splash.bmp")) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(455, 270);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++ticks_;
        // Raised again only when start was given a main window.
        if (ticks_ == 3 && main_) raise();
        if (ticks_ == 5) step_aside();
    });
}

void TForm2::step_aside() {
    hide();
    timer_.stop();
    QApplication::instance()->removeEventFilter(this);
}

// A message, confirmation or any other dialog that opens while the splash is
// up must not be covered by it: the splash goes at once.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A dialog that is not modal counts too; the splash's own show events are skipped.
        if (w->isWindow() && (w->isModal() || qobject_cast<QDialog*>(w))) step_aside();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::start(QWidget* main_window) {
    main_ = main_window;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect free = s->availableGeometry();
        // Centred across, and placed a third of the free height down. On a 1920 by 1040 free area
        // at the origin, it lands at 732, 256.
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 3);
    }
    show();
    raise();
    timer_.start();
    QApplication::instance()->installEventFilter(this);
}

void TForm2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawPixmap(rect(), picture_);
        return;
    }
    // Without the picture, a gradient with the product name and a slogan is drawn instead.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(58, 92, 140));
    g.setColorAt(1, QColor(28, 46, 78));
    p.fillRect(rect(), g);
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(0, -20, 0, 0), Qt::AlignCenter, QStringLiteral("Vuriruri-Veltrane"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(230, 200, 120));
    p.drawText(rect().adjusted(0, 50, 0, 0), Qt::AlignCenter, QStringLiteral("The 5 minute intranet"));
}

} // namespace vv::console
