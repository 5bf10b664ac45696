#pragma once
// Pieces the resource screens share: the store they read and write through,
// a resource's console picture, memo text in the files' CR LF form, and how
// a failed file operation is reported.
#include <QPixmap>
#include <QString>
#include <exception>
#include <string>

#include "resources/resource_store.h"

class QPushButton;
class QWidget;

namespace vv::console {

// The store with the console's base (paths start at the install root).
const resources::ResourceStore& resource_store();

// The resource's 20 by 20 console picture; empty when it has none or the
// file is missing or unreadable.
QPixmap resource_picture(const resources::Resource& resource);

// A memo's text as the files hold it (cp1252, CR LF) and back.
std::string memo_to_text(const QString& memo);
QString text_to_memo(const std::string& text);

// A button with its caption, object name and hint (none when null); it is
// read out as its caption without the padding blanks.
QPushButton* captioned_button(const char* caption, const char* name, const char* hint, QWidget* parent);

// Shows a failed file operation in the message window with the error picture.
void report_file_error(const std::exception& error, const std::string& caption);

} // namespace vv::console
