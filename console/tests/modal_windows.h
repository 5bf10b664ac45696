#pragma once
// Answering the console's modal windows from a Qt Test: message windows,
// confirmations, colour and file dialogs run their own event loop, so the
// answer is given by a timer as soon as the window is open. Header-only.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <memory>

namespace vv::test {

// Acts on the next modal window as soon as it is open.
inline void on_next_modal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

struct SeenMessage {
    QString caption, text;
    bool seen = false;
};
// Presses OK (or Cancel) on the next message or confirmation window and
// remembers what it said; then, when `then` is given, runs it (to answer the
// window that follows).
inline std::shared_ptr<SeenMessage> answer_next_message(bool ok = true, std::function<void()> then = {}) {
    auto seen = std::make_shared<SeenMessage>();
    on_next_modal([seen, ok, then](QWidget* w) {
        seen->seen = true;
        seen->caption = w->windowTitle();
        if (auto* t = w->findChild<QLabel*>(QStringLiteral("text"))) seen->text = t->text();
        if (auto* d = qobject_cast<QDialog*>(w)) ok ? d->accept() : d->reject();
        if (then) then();
    });
    return seen;
}

} // namespace vv::test
