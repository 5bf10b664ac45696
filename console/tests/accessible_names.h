#pragma once
// What a screen reader reads for each control of a screen: every button,
// input, list and check box under a widget must carry a name a person can
// read. Header-only, for the console's Qt Test suites.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace vv::test {

// The name that assistive technology reads for a widget.
inline QString accessible_name(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// The controls under `screen` that a screen reader would announce without a
// name, each as "Class objectName"; empty when every control is named.
inline QStringList unnamed_controls(QWidget* screen) {
    QStringList missing;
    const auto controls = screen->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w);
        // A spin box's own line edit and a combo box's list are read through
        // them; an editable combo box's line edit takes the focus and is
        // announced by itself, so it is a control of its own.
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != screen && !inner; p = p->parentWidget()) {
            const auto* combo = qobject_cast<QComboBox*>(p);
            inner = (combo && combo->lineEdit() != w) || qobject_cast<QAbstractSpinBox*>(p);
        }
        if (control && !inner && accessible_name(w).isEmpty())
            missing << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return missing;
}

} // namespace vv::test
