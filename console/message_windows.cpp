/*
 * Builds the modal message and confirmation windows. Both go through run, which lays out a fixed
 * 500 x 160 dialog with the picture, the plain-text message, OK, and optionally Cancel. The dialog
 * is centred horizontally over the owner and placed a third of the way down. The owner is the
 * caller's widget or else the default set with set_default_owner.
 */
#include "console/message_windows.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// A QPointer clears itself when its widget is destroyed, so a deleted default owner leaves an
// unowned dialog instead of a dangling parent.
QPointer<QWidget> g_owner;

// 500 x 160 with a dialog border, centred horizontally over the owner and at
// one third of its height.
bool run(const std::string& text, const std::string& caption, const std::string& picture, QWidget* owner,
         bool with_cancel) {
    if (!owner) owner = g_owner.data();
    QDialog dialog(owner);
    dialog.setObjectName(with_cancel ? QStringLiteral("ConfirmWindow") : QStringLiteral("MessageWindow"));
    dialog.setWindowTitle(qt::to_qstring(caption));
    dialog.setFixedSize(500, 160);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* image = new QLabel(&dialog);
    image->setGeometry(15, 15, 70, 100);
    image->setScaledContents(true);
    const QPixmap pixmap = qt::load_picture(picture);
    // A missing or unreadable picture leaves the image label empty. The text keeps its fixed place
    // either way.
    if (!pixmap.isNull()) image->setPixmap(pixmap);
    auto* label = new QLabel(qt::to_qstring(text), &dialog);
    label->setObjectName(QStringLiteral("text"));
    label->setGeometry(100, 15, 370, 66);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps tags or ampersands in the message from being interpreted as markup.
    label->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(340, 90, 135, 30);
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (with_cancel) {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setGeometry(185, 90, 135, 30);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    }
    if (owner) {
        const QRect o = owner->window()->frameGeometry();
        // The frame geometry of the owner's top-level window is used. For a 1000 x 700 window at
        // (100, 50), the dialog goes to (350, 230).
        dialog.move(o.left() + (o.width() - 500) / 2, o.top() + (o.height() - 160) / 3);
    }
    // Only OK calls accept. Cancel, Escape and the close button all end as rejected, so this
    // returns false for them.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void set_default_owner(QWidget* owner) { g_owner = owner; }

void show_message(const std::string& text, const std::string& caption, const std::string& picture, QWidget* owner) {
    run(text, caption, picture, owner, false);
}

bool confirm(const std::string& text, const std::string& caption, const std::string& picture, QWidget* owner) {
    return run(text, caption, picture, owner, true);
}

} // namespace vv::console
