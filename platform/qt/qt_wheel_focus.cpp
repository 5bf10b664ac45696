#include "platform/qt/qt_wheel_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace vv::qt {
namespace {

bool value_control(const QObject* o) { return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o); }

// Qt gives the focus to a control whose policy holds the wheel; the rule
// wants the wheel to leave the focus where it is.
void keep_focus_from_wheel(QWidget* w) {
    if (value_control(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
}

const char* const kRuleName = "vv_wheel_focus_rule";

class WheelFocusRule : public QObject {
public:
    explicit WheelFocusRule(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(kRuleName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            keep_focus_from_wheel(static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::Wheel && value_control(watched) &&
                   !static_cast<QWidget*>(watched)->hasFocus()) {
            // Not taken here: Qt hands the turn on to the parent widgets.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void install_wheel_focus_rule() {
    QCoreApplication* app = QApplication::instance();
    if (!app || app->findChild<QObject*>(QString::fromLatin1(kRuleName), Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new WheelFocusRule(app));
    for (QWidget* w : QApplication::allWidgets()) keep_focus_from_wheel(w);
}

} // namespace vv::qt
