#pragma once
// Small pieces the settings screens are built from: captions at fixed places
// and the grey boxes that group them.
#include <QPixmap>
#include <QString>
#include <string>

class QAbstractButton;
class QLabel;
class QString;
class QWidget;

namespace vv::console {

// Sets a button's caption; a screen reader reads it without its padding blanks.
void set_caption(QAbstractButton* button, const QString& caption);
// Gives a control the name a screen reader reads. An editable combo box's own
// input, which takes the focus and is announced by itself, reads the same name.
void set_accessible_name(QWidget* control, const QString& name);
// A caption at (x, y), bold when asked.
QLabel* caption_at(const char* text, int x, int y, QWidget* parent, bool bold = false);
// A grey box behind a group of controls; the owner gives it its place.
QWidget* group_box(QWidget* parent);
// The screen's banner picture at (x, y), when the picture exists.
QLabel* banner_at(const std::string& picture, int x, int y, QWidget* parent);
// A clickable picture (or, without the picture, a link-styled text) with a hint.
QLabel* guide_link(const std::string& picture, const char* hint, QWidget* parent);
// The file dialog of a "Load ..." button for a GIF or JPEG picture: the
// chosen file's native path, or empty when none was chosen. The current
// folder (every data path starts there) is the same afterwards.
QString choose_picture_file(QWidget* parent);
// A screen inside its scroll box: the box scrolls when the window is smaller
// than the screen.
QWidget* in_scroll_box(QWidget* screen);
// A page whose screen this console does not show yet.
QWidget* placeholder(const char* name);

} // namespace vv::console
