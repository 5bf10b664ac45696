#pragma once
// A drag with the left button as a hand makes it: press, a few moves, release.
// Header-only, for the Qt Test suites that drive the generic controls.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace vv::qt::test {

inline void drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

} // namespace vv::qt::test
