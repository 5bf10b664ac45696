/*
 * Builds the strip above the bookings: a resource picker, two captioned buttons and two picture
 * buttons, whose clicks are passed on as this widget's signals. A change of the picker emits
 * resource_chosen with the stored name of the new entry. fill() repopulates the picker silently
 * and leaves nothing chosen. choose() then picks an entry, and when the name is found it emits
 * resource_chosen once, either directly or through the picker's change.
 */
#include "console/resources/resource_menu.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "console/console_pictures.h"
#include "console/resources/resource_parts.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

QToolButton* picture_button(const char* picture, const char* name, const char* reads_as, const char* hint,
                            QWidget* parent) {
    // An auto-raise tool button showing only the console picture, with an accessible name and a
    // tooltip.
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(console_icon(picture));
    b->setAutoRaise(true);
    b->setAccessibleName(QString::fromLatin1(reads_as));
    b->setToolTip(QString::fromLatin1(hint));
    return b;
}

} // namespace

Tresource_menu::Tresource_menu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resource_menu1"));
    setFixedHeight(34);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("resourcePicker"));
    picker_->setIconSize(QSize(20, 20));
    picker_->setGeometry(5, 5, 220, 24);
    picker_->setToolTip(QStringLiteral("Select the resource you are interested in"));
    picker_->setAccessibleName(QStringLiteral("Resource"));

    manage_ = captioned_button("Resources...   ", "manageResources",
                               "Click here to manage your company resource list", this);
    manage_->setGeometry(235, 5, 110, 24);
    book_ = captioned_button("Book Resource   ", "bookResource", "Click here to book the selected resource",
                             this);
    book_->setGeometry(350, 5, 120, 24);
    edit_ = picture_button("System_icon_edit.BMP", "editBooking", "Edit Booking",
                           "Click here to edit the selected resource booking", this);
    edit_->setGeometry(475, 5, 24, 24);
    delete_ = picture_button("System_icon_x.BMP", "deleteBooking", "Delete Booking",
                             "Click here to remove the selected resource booking", this);
    delete_->setGeometry(502, 5, 24, 24);

    // When the picker moves to index -1, the signal carries an empty name.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this] { emit resource_chosen(current_name()); });
    connect(manage_, &QPushButton::clicked, this, &Tresource_menu::manage_clicked);
    connect(book_, &QPushButton::clicked, this, &Tresource_menu::book_clicked);
    connect(edit_, &QToolButton::clicked, this, &Tresource_menu::edit_clicked);
    connect(delete_, &QToolButton::clicked, this, &Tresource_menu::delete_clicked);
    // All booking buttons start disabled; the bookings screen enables them through
    // enable_actions().
    enable_actions(false, false);
}

void Tresource_menu::fill(const std::vector<resources::Resource>& list) {
    // The blocker keeps clear(), addItem() and setCurrentIndex(-1) from emitting resource_chosen
    // while the picker is refilled.
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    for (const auto& r : list)
        picker_->addItem(QIcon(resource_picture(r)), qt::to_qstring(r.name),
                         QByteArray::fromStdString(r.name));
    // After fill() nothing is current, so a following choose() of any listed name always changes
    // the index.
    picker_->setCurrentIndex(-1);
}

bool Tresource_menu::choose(const std::string& name) {
    // Names are matched against the stored data bytes, not the shown text.
    const int i = picker_->findData(QByteArray::fromStdString(name));
    if (i < 0)
        return false;
    // Setting the current index again emits no change, so resource_chosen is emitted directly for
    // a re-chosen entry.
    if (i == picker_->currentIndex())
        emit resource_chosen(name);
    else
        picker_->setCurrentIndex(i);
    return true;
}

std::string Tresource_menu::current_name() const {
    // Gives an empty name when no entry is current.
    return picker_->currentIndex() < 0 ? std::string() : picker_->currentData().toByteArray().toStdString();
}

void Tresource_menu::enable_actions(bool can_book, bool booking_selected) {
    // Booking and the two buttons for the selected booking are enabled separately, from the two
    // tests in the bookings screen.
    book_->setEnabled(can_book);
    edit_->setEnabled(booking_selected);
    delete_->setEnabled(booking_selected);
}

} // namespace vv::console
