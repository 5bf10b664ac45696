#pragma once
// What the console's screenshot programs share: the font the pictures are
// taken with, a picture of the window, and navigation by the bar. Header-only.
#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "console/quorl_u1_v1.h"
#include "platform/qt/qt_group_bar.h"

namespace vv::console::screenshots {

inline void use_picture_font() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

inline void shoot(TForm1 &f, const QString &file) {
    QTest::qWait(400);
    f.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

inline void click(TForm1 &f, int group, int item) {
    QTest::mouseClick(f.bar()->caption_button(group), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(group, item), Qt::LeftButton);
}

} // namespace vv::console::screenshots
