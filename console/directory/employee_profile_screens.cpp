/*
 * Implements the shared frame of the add and edit profile screens, plus each screen's button
 * actions. Tprofile_screen places a Temployee_profile 40 pixels down and keeps each button with
 * its offset from the right edge, so resizeEvent can move it back into place. It also paints the
 * background, the legend line, the dot legend and the screen's picture. Each action first gets and
 * checks the record with checked_record, then runs its file write inside saved, which turns an
 * EInOutError into a message and false. The edit screen keeps the record's bytes as read, so Ok
 * replaces the record only if the file still holds those bytes.
 */
#include "console/directory/employee_profile_screens.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cerrno>

#include "console/console_pictures.h"
#include "console/directory/employee_profile.h"
#include "console/message_windows.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::console {
namespace {

// Fixed layout in pixels: the screen's height, the y of the bottom buttons, and the y of the
// legend's line. paintEvent draws the dot legend just below that line.
constexpr int kScreenHeight = 1573, kButtonsTop = 1486, kLegendLine = 1535;

// A picture drawn with white as the transparent colour.
QPixmap white_transparent(const std::string& name) {
    // A null picture is returned without a mask; paintEvent checks isNull and skips drawing it.
    QPixmap p = console_picture(name);
    if (!p.isNull())
        p.setMask(p.createMaskFromColor(Qt::white));
    return p;
}

// The name shown in the success messages; for example, first name "Ann" and last name "Lee" give
// "Ann Lee".
std::string full_name(const directory::Profile& p) {
    return p.first_name + " " + p.last_name;
}

} // namespace

// ---- The shared frame ----

Tprofile_screen::Tprofile_screen(directory::DirectoryFiles files, const char* picture, QWidget* parent)
    : QWidget(parent), files_(std::move(files)) {
    setFixedHeight(kScreenHeight);
    picture_ = white_transparent(picture);
    red_ = console_picture("System_dot_red.BMP");
    blue_ = console_picture("System_dot_blue.BMP");
    profile_ = new Temployee_profile(files_, this);
    profile_->move(0, 40);
}

// Stores the button with its right offset in buttons_, and resizeEvent moves it to x = width() -
// right. For example, with right 125 at a width of 800, Ok sits at x 675. Qt::ClickFocus keeps the
// buttons out of the Tab order.
QPushButton* Tprofile_screen::add_button(const char* caption, const char* hint, const char* icon, int right) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setToolTip(QString::fromLatin1(hint));
    if (icon)
        b->setIcon(console_icon(icon));
    b->setFocusPolicy(Qt::ClickFocus);
    b->resize(120, 32);
    buttons_.emplace_back(b, right);
    return b;
}

// Finds a button by its shown text; if two buttons had the same caption, the one added first would
// win.
QPushButton* Tprofile_screen::button(const QString& caption) const {
    for (const auto& [b, right] : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Always overwrites profile with the editor's record, even when it returns false. Both the first
// and the last name must be non-empty.
bool Tprofile_screen::checked_record(directory::Profile& profile) {
    profile = profile_->to_record();
    if (!profile.first_name.empty() && !profile.last_name.empty())
        return true;
    show_message("\n\r\n\rThe employee must have a First and Last name entered.",
                 "First and Last Name Required", image_path("System_message_alert.bmp"));
    return false;
}

// Only EInOutError is caught; any other exception thrown by write passes out of saved.
template <class Write> bool Tprofile_screen::saved(Write write) {
    try {
        write();
        return true;
    } catch (const EInOutError& e) {
        show_message("\r\n" + std::string(e.what()), "Employee Directory", kErrorPicture);
        return false;
    }
}

void Tprofile_screen::say_added(const directory::Profile& profile) {
    show_message("\n\rThe employee " + full_name(profile) +
                     " has been successfully added to your company directory.",
                 "User Added", image_path("System_message_useradded.bmp"));
}

// Walks up the parent chain to the nearest QScrollArea. It returns nullptr when there is none, and
// scroll_to_top then does nothing.
QScrollArea* Tprofile_screen::scroll_area() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

void Tprofile_screen::scroll_to_top() {
    if (QScrollArea* area = scroll_area())
        area->verticalScrollBar()->setValue(0);
}

// The editor spans the full width below the 40-pixel picture band and keeps its own fixed height.
// Each button keeps its distance from the right edge.
void Tprofile_screen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    profile_->setGeometry(0, 40, width(), profile_->height());
    for (const auto& [b, right] : buttons_)
        b->move(width() - right, kButtonsTop);
}

// The legend is placed from the right edge, so it follows the buttons on a resize. The dots are
// drawn at y 1545 and each label's top starts at 1543.
void Tprofile_screen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width();
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.drawLine(5, kLegendLine, W - 5, kLegendLine);
    p.setPen(Qt::black);
    const int ascent = p.fontMetrics().ascent();
    if (!red_.isNull())
        p.drawPixmap(W - 158, 1545, red_);
    p.drawText(W - 148, 1543 + ascent, QStringLiteral("Clear"));
    if (!blue_.isNull())
        p.drawPixmap(W - 98, 1545, blue_);
    p.drawText(W - 78, 1543 + ascent, QStringLiteral("Change Format"));
    if (!picture_.isNull())
        p.drawPixmap(0, 5, picture_);
}

// ---- Adding a profile ----

Tadd_employee_profile::Tadd_employee_profile(directory::DirectoryFiles files, QWidget* parent)
    : Tprofile_screen(std::move(files), "System_image_add_profile.BMP", parent) {
    setObjectName(QStringLiteral("add_employee_profile1"));
    connect(add_button("Ok", "Click here to add the profile to the database", nullptr, 125),
            &QPushButton::clicked, this, &Tadd_employee_profile::ok);
    connect(add_button("Clear All", "Click here to clear all fields in this form",
                       "System_icon_clear_all_3.BMP", 255),
            &QPushButton::clicked, this, &Tadd_employee_profile::clear_all);
}

// Returns without clearing when a name is missing or the append fails, so the entered data stays
// in the boxes. Only after a successful append are the message shown and the form cleared.
void Tadd_employee_profile::ok() {
    directory::Profile p;
    if (!checked_record(p) || !saved([&] { directory::append_profile(files(), p); }))
        return;
    say_added(p);
    clear_all();
}

void Tadd_employee_profile::clear_all() {
    profile()->clear();
    scroll_to_top();
}

// ---- Changing or copying a profile ----

Tedit_employee_profile::Tedit_employee_profile(directory::DirectoryFiles files, QWidget* parent)
    : Tprofile_screen(std::move(files), "System_image_edit_profile.BMP", parent) {
    setObjectName(QStringLiteral("edit_employee_profile1"));
    connect(
        add_button("Ok", "Click here to update the profile with the new information entered", nullptr, 125),
        &QPushButton::clicked, this, &Tedit_employee_profile::ok);
    connect(add_button("Cancel", "Click here to return without saving any changes made to the profile",
                       nullptr, 255),
            &QPushButton::clicked, this, &Tedit_employee_profile::cancel);
    connect(
        add_button("Add As New",
                   "Click here to add the current profile as a new profile, and not change the one selected",
                   "System_icon_add_1.BMP", 385),
        &QPushButton::clicked, this, &Tedit_employee_profile::add_as_new);
}

// If the read fails, its message is shown and loaded_ stays empty. decode_profile still runs on
// that empty string, and the result fills the editor.
void Tedit_employee_profile::load(std::int64_t index) {
    index_ = index;
    loaded_.clear();
    saved([&] { loaded_ = directory::read_record(files(), index); });
    profile()->from_record(directory::decode_profile(loaded_));
    scroll_to_top();
}

void Tedit_employee_profile::ok() {
    directory::Profile p;
    if (!checked_record(p))
        return;
    bool replaced = false;
    // Passes the bytes read at load time. A false result, with no exception, means the stored
    // record no longer matched, and the message below is shown.
    if (!saved([&] { replaced = directory::replace_profile_if_unchanged(files(), index_, loaded_, p); }))
        return;
    if (!replaced) {
        // Profiles were added, changed or deleted since this one was opened:
        // the index may name another employee now.
        show_message(
            "\r\nThe company directory has changed since this profile was opened, so your changes were not "
            "saved.  Please open the profile again from the search.",
            "Directory Changed", kAlertPicture);
        emit back_to_search(true);
        return;
    }
    // After a successful replace, loaded_ becomes the new record's encoding, so a second Ok on
    // this screen compares against what was just written.
    loaded_ = directory::encode_profile(p);
    show_message("\n\rThe employee " + full_name(p) +
                     " has been successfully updated in your company directory.",
                 "User Modified", image_path("System_message_useredited.bmp"));
    emit back_to_search(true);
}

void Tedit_employee_profile::add_as_new() {
    directory::Profile p;
    if (!checked_record(p))
        return;
    // Checks that the master file exists first; if it does not, it sets errno to ENOENT and raises
    // the I/O error for that path. saved then shows the message, and nothing is appended.
    const bool done = saved([&] {
        if (!platform::file_exists(files().master)) {
            errno = ENOENT;
            throw_io_error(files().master);
        }
        directory::append_profile(files(), p);
    });
    if (!done)
        return;
    say_added(p);
    emit back_to_search(true);
}

// Writes nothing and asks the search not to refresh its page.
void Tedit_employee_profile::cancel() {
    emit back_to_search(false);
}

} // namespace vv::console
