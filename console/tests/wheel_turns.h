#pragma once
// A turn of the mouse wheel in a console test, as the window system delivers
// it. Header-only.
#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vv::test {

// `steps` notches over the middle of `w` (negative: towards the user),
// spontaneous, so that Qt hands a turn that `w` does not take on to its parents.
inline void wheel_over(QWidget* w, int steps) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

} // namespace vv::test
