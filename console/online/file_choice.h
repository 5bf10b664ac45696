#pragma once
// The open dialogs of the online screens. Screens ask through a FileChooser,
// so that a test can stand in for the administrator's choice.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace vv::console {

// The native path of the chosen file; empty when the dialog was cancelled.
// `filter` is spelled as the screens give it: caption|patterns pairs, such as
// "All Files (*.*)|*.*".
using FileChooser = std::function<QString(QWidget *parent, const std::string &filter)>;

// The desktop's open dialog. The console's current folder, which every data
// path is relative to, is put back afterwards.
QString choose_file(QWidget *parent, const std::string &filter);

} // namespace vv::console
