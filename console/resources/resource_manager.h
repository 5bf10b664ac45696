#pragma once
// The manage panel: the resource list with its pictures and the buttons that
// add, edit and delete resources (through the resource form it owns), view a
// resource's bookings, or go back to the bookings.
#include <QWidget>
#include <string>

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace vv::console {

class Tresource_add;
class Tstatus_bar;

class Tresource_manager : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_manager(Tstatus_bar* status_bar, QWidget* parent = nullptr);

    // Reads the resource list again; the form is closed.
    void refresh();
    // The name of the selected resource; empty when none is selected.
    std::string selected_name() const;

    QListWidget* list() const { return list_; }
    Tresource_add* form() const { return form_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* edit_button() const { return edit_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* view_button() const { return view_; }
    QPushButton* done_button() const { return done_; }

signals:
    void view_booking(const std::string& name);
    void done();

private:
    void delete_selected();
    void update_buttons();

    Tstatus_bar* status_bar_;
    QStackedWidget* pages_ = nullptr;
    QListWidget* list_ = nullptr;
    Tresource_add* form_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* done_ = nullptr;
};

} // namespace vv::console
