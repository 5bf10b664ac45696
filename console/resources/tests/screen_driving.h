#pragma once
// Driving the resource screens as a user does, for the offscreen tests and
// the program that prepares the site check: mouse drags, typing, and picking
// a type in the resource form's list. Header-only.
#include <QAbstractItemView>
#include <QComboBox>
#include <QStringList>
#include <QTest>

#include "console/resources/resource_add.h"

namespace vv::test {

inline void drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Types `text` into `w`, a line break as the Return key.
inline void type_into(QWidget* w, const QString& text) {
    w->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClicks(w, lines[i]);
    }
}

// Picks a type in the form's list: opens it and clicks the entry. False when
// the list has no such type.
inline bool choose_type(console::Tresource_add& form, const QString& type) {
    QComboBox* combo = form.type_combo();
    const int i = combo->findText(type);
    if (i < 0)
        return false;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect r = view->visualRect(view->model()->index(i, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    return combo->currentIndex() == i;
}

} // namespace vv::test
