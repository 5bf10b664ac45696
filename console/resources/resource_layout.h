#pragma once
// The bookings screen: the strip with the resource picker, a four-month
// calendar whose bold days have bookings, and a day planner with the chosen
// resource's bookings over the selected days. Booking, editing, moving,
// resizing and deleting go to the booking files as they are on disk (through
// the resource store, under its locks) and the view is read again from them.
// The manage panel and the booking form take the calendar's and planner's
// place while they are open.
#include <QAction>
#include <QDate>
#include <QSet>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "resources/resource_store.h"

class QStackedWidget;

namespace vv::qt {
class DayPlanner;
class MonthCalendar;
} // namespace vv::qt

namespace vv::console {

class Tresource_manager;
class Tresource_menu;
class Tresource_signout;
class Tstatus_bar;

// The alert of a booking period that meets another booking.
inline const char* const kConflictText = "\n\rThe time period selected conflicts with a current "
                                         "booking.\n\rEither adjust the previous booking, or change the "
                                         "period of this booking.";
inline const char* const kConflictCaption = "Booking Conflict";

class Tresource_layout : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_layout(Tstatus_bar* status_bar, QWidget* parent = nullptr);

    // Fills the picker from the resource list and chooses `name`, or the
    // first resource when `name` is not listed.
    void refresh_picker(const std::string& name = {});
    const std::string& current_resource() const { return resource_; }
    // Reads the shown months' booking files again.
    void reload();

    // The actions of the planner's menu and the strip.
    void book();
    void edit_selected();
    void delete_selected();
    void manage();

    Tresource_menu* menu() const { return menu_; }
    qt::MonthCalendar* calendar() const { return calendar_; }
    qt::DayPlanner* planner() const { return planner_; }
    Tresource_manager* manager() const { return manager_; }
    Tresource_signout* signout() const { return signout_; }
    bool marked(QDate day) const { return marked_.contains(day); }
    QAction* book_action() const { return book_action_; }
    QAction* manage_action() const { return manage_action_; }
    QAction* edit_action() const { return edit_action_; }
    QAction* delete_action() const { return delete_action_; }

protected:
    // The first showing fills the picker and chooses the first resource;
    // later ones read the shown bookings again.
    void showEvent(QShowEvent* event) override;

private:
    void show_bookings();
    void show_page(int page);
    void form_accepted();
    void item_moved(int index, const TimeItem& after);
    void update_actions();
    // The booking shown at `index` of the planner; null when out of range.
    const resources::ShownBooking* shown(int index) const;
    // After a change that found the booking changed on disk.
    void booking_gone();

    Tstatus_bar* status_bar_;
    std::string resource_;
    std::vector<resources::ShownBooking> shown_; // the planner's items, in its order
    QSet<QDate> marked_;
    std::set<std::string> unreadable_; // booking files reported as unreadable, until they read again
    bool opened_ = false;
    bool editing_ = false;
    resources::ShownBooking edit_target_;

    Tresource_menu* menu_ = nullptr;
    QWidget* bookings_ = nullptr; // calendar and planner
    qt::MonthCalendar* calendar_ = nullptr;
    qt::DayPlanner* planner_ = nullptr;
    QStackedWidget* pages_ = nullptr; // 0 manage panel, 1 booking form
    Tresource_manager* manager_ = nullptr;
    Tresource_signout* signout_ = nullptr;
    QAction* book_action_ = nullptr;
    QAction* manage_action_ = nullptr;
    QAction* edit_action_ = nullptr;
    QAction* delete_action_ = nullptr;
};

} // namespace vv::console
