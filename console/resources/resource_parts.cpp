/*
 * Holds the helpers the resource screens share: a store built on the first call and kept until
 * exit, a resource's console picture loaded from the store's picture folder and forced to 20 by
 * 20, memo text turned between LF and CR LF, buttons with padded captions, and file errors shown
 * in the message window.
 */
#include "console/resources/resource_parts.h"

#include <QPushButton>

#include "console/message_windows.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

const resources::ResourceStore& resource_store() {
    static const resources::ResourceStore store(Base::Console);
    return store;
}

QPixmap resource_picture(const resources::Resource& resource) {
    if (resource.console_picture.empty())
        return {};
    const QPixmap p = qt::load_picture(resource_store().console_picture_folder() + resource.console_picture);
    // A null picture is returned as it is; scaled ignores the aspect ratio, so a 64 by 48 picture
    // also comes out 20 by 20.
    return p.isNull() ? p : p.scaled(20, 20);
}

std::string memo_to_text(const QString& memo) {
    std::string crlf;
    for (char c : qt::from_qstring(memo))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

QString text_to_memo(const std::string& text) {
    return qt::to_qstring(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPushButton* captioned_button(const char* caption, const char* name, const char* hint, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(caption).trimmed());
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    return b;
}

void report_file_error(const std::exception& error, const std::string& caption) {
    show_message("\r\n" + std::string(error.what()), caption, kErrorPicture);
}

} // namespace vv::console
