/*
 * Builds the manage panel as two stacked pages: the resource list with its buttons, and the
 * resource form. Add and Edit switch to the form. The form's saved signal calls refresh(), which
 * rereads the list and returns to page 0, and cancelling also returns to page 0. View and Done
 * only emit signals for the bookings screen to act on. Deleting first counts the resource's stored
 * bookings so that the question can mention them.
 */
#include "console/resources/resource_manager.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/resources/resource_add.h"
#include "console/resources/resource_parts.h"
#include "console/screen_parts.h"
#include "console/status_bar.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// Caption of this panel's messages and file error reports.
const char* const kCaption = "Manage Resources";

// How many bookings the resource's files hold. Raises EInOutError.
std::size_t bookings_of(const std::string& name) {
    // Counts records across all of the resource's booking files. A file that fails to load stops
    // the count with an exception, so no partial total is returned.
    const auto& store = resource_store();
    std::size_t count = 0;
    for (const auto& file : store.booking_files(name))
        count += store.load_bookings(file.path).size();
    return count;
}

} // namespace

Tresource_manager::Tresource_manager(Tstatus_bar* status_bar, QWidget* parent)
    : QWidget(parent), status_bar_(status_bar) {
    setObjectName(QStringLiteral("resource_manager1"));
    // Page 0 is the list panel and page 1 is the resource form.
    pages_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    auto* panel = new QWidget;
    caption_at("Manage Resources", 10, 8, panel, true);
    list_ = new QListWidget(panel);
    list_->setObjectName(QStringLiteral("resourceList"));
    list_->setGeometry(10, 35, 260, 250);
    list_->setIconSize(QSize(20, 20));
    list_->setToolTip(QStringLiteral("Select a resource to manage by clicking on it"));
    list_->setAccessibleName(QStringLiteral("Resources"));

    add_ = captioned_button("   Add Resource ...  ", "addResource",
                            "Click here to add a new resource to your company resource list", panel);
    edit_ = captioned_button("  Edit Resource ...  ", "editResource",
                             "Click here to modify the details for the selected resource", panel);
    delete_ =
        captioned_button("   Delete Resource  ", "deleteResource",
                         "Click here to remove the selected resource from the company resource list", panel);
    view_ = captioned_button("   View Booking   ", "viewBooking",
                             "Click here to view the current bookings for the selected resource", panel);
    done_ =
        captioned_button("   Done  ", "done", "Click here to return to the resource bookings section", panel);
    // The buttons sit 34 pixels apart in one column: y 35, 69, 103, 137 and 171.
    int y = 35;
    for (QPushButton* b : {add_, edit_, delete_, view_, done_}) {
        b->setGeometry(285, y, 150, 26);
        y += 34;
    }

    form_ = new Tresource_add;
    pages_->addWidget(panel);
    pages_->addWidget(form_);

    connect(list_, &QListWidget::itemSelectionChanged, this, &Tresource_manager::update_buttons);
    connect(add_, &QPushButton::clicked, this, [this] {
        form_->open_add();
        pages_->setCurrentIndex(1);
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        // The form opens only when open_edit() returns true; otherwise the list stays in view.
        if (form_->open_edit(selected_name()))
            pages_->setCurrentIndex(1);
    });
    connect(delete_, &QPushButton::clicked, this, &Tresource_manager::delete_selected);
    connect(view_, &QPushButton::clicked, this, [this] { emit view_booking(selected_name()); });
    connect(done_, &QPushButton::clicked, this, &Tresource_manager::done);
    connect(form_, &Tresource_add::saved, this, &Tresource_manager::refresh);
    connect(form_, &Tresource_add::cancelled, this, [this] { pages_->setCurrentIndex(0); });
    refresh();
}

void Tresource_manager::refresh() {
    pages_->setCurrentIndex(0);
    list_->clear();
    try {
        for (const auto& r : resource_store().list_resources()) {
            auto* item = new QListWidgetItem(QIcon(resource_picture(r)), qt::to_qstring(r.name), list_);
            // The exact name is kept as bytes in the item's data, so selected_name() does not
            // depend on the display text.
            item->setData(Qt::UserRole, QByteArray::fromStdString(r.name));
        }
    } catch (const std::exception& e) {
        report_file_error(e, kCaption);
    }
    // After clear() nothing is selected, so Edit, Delete and View start disabled.
    update_buttons();
}

std::string Tresource_manager::selected_name() const {
    const auto items = list_->selectedItems();
    return items.isEmpty() ? std::string() : items.first()->data(Qt::UserRole).toByteArray().toStdString();
}

void Tresource_manager::update_buttons() {
    const bool selected = !list_->selectedItems().isEmpty();
    for (QPushButton* b : {edit_, delete_, view_})
        b->setEnabled(selected);
}

void Tresource_manager::delete_selected() {
    const std::string name = selected_name();
    // With nothing selected the button does nothing.
    if (name.empty())
        return;
    std::string question =
        "\n\r\n\rAre you sure you want to delete the resource \"" + name + "\" from the Vuriruri?";
    try {
        // The note is added only for one or more bookings; a count of 1 reads "booking".
        if (const std::size_t count = bookings_of(name); count > 0)
            question += "\n\rIt holds " + std::to_string(count) + (count == 1 ? " booking" : " bookings") +
                        ", which stay on disk and return with a new resource of the same name.";
    } catch (const std::exception& e) {
        // A failed count does not block the deletion; the question carries the error text instead.
        question += "\n\rIts bookings cannot be counted: " + std::string(e.what());
    }
    if (!confirm(question, "Delete Resource?", image_path("System_message_deleteresource.bmp")))
        return;
    try {
        resource_store().delete_resource(name);
    } catch (const std::exception& e) {
        report_file_error(e, kCaption);
        // After a failed deletion the list is read again, so it shows what is stored.
        refresh();
        return;
    }
    if (status_bar_)
        status_bar_->set_information_message("Resource Deleted.");
    refresh();
}

} // namespace vv::console
