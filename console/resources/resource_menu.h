#pragma once
// The strip above the bookings: the resource picker (each entry with the
// resource's console picture and name) and the buttons "Resources...   ",
// "Book Resource   " and the edit and delete picture buttons.
#include <QWidget>
#include <string>
#include <vector>

#include "resources/resource_store.h"

class QComboBox;
class QPushButton;
class QToolButton;

namespace vv::console {

class Tresource_menu : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_menu(QWidget* parent = nullptr);

    // Fills the picker in list order without announcing a choice.
    void fill(const std::vector<resources::Resource>& list);
    // Chooses the resource of that name (announced); false when it is not listed.
    bool choose(const std::string& name);
    // The chosen resource's name; empty when the list is empty.
    std::string current_name() const;

    void enable_actions(bool can_book, bool booking_selected);

    QComboBox* picker() const { return picker_; }
    QPushButton* manage_button() const { return manage_; }
    QPushButton* book_button() const { return book_; }
    QToolButton* edit_button() const { return edit_; }
    QToolButton* delete_button() const { return delete_; }

signals:
    void resource_chosen(const std::string& name);
    void manage_clicked();
    void book_clicked();
    void edit_clicked();
    void delete_clicked();

private:
    QComboBox* picker_ = nullptr;
    QPushButton* manage_ = nullptr;
    QPushButton* book_ = nullptr;
    QToolButton* edit_ = nullptr;
    QToolButton* delete_ = nullptr;
};

} // namespace vv::console
