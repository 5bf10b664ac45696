#pragma once
// The schedule screen: a four-month calendar whose selected days (1 to 7)
// the day view shows with their events, an action panel (and the same
// actions in the view's pop-up menu) and the six event editors below the
// day view. Every change (add, edit, delete, a move or resize with the mouse)
// is applied through the schedule's data code to the month file as it is on
// disk, under its lock; the view and the calendar's bold marks are then
// refreshed from the files.
#include <QDate>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/time_items.h"

class QAction;
class QMenu;

namespace vv::qt {
class DayPlanner;
class MonthCalendar;
} // namespace vv::qt

namespace vv::console {

class EventEditor;
class Tstatus_bar;

class Tschedule_layout : public QWidget {
    Q_OBJECT
  public:
    explicit Tschedule_layout(Tstatus_bar* status = nullptr, QWidget* parent = nullptr);

    qt::MonthCalendar* calendar() const { return calendar_; }
    qt::DayPlanner* day_view() const { return view_; }
    // The editor of an event type ("meeting", "prelease", "party", "other", "payday", "holiday").
    EventEditor* editor(const std::string& type) const;
    EventEditor* open_editor() const;

    // The actions of the panel and the pop-up menu.
    QAction* meeting_action() const { return meeting_; }
    QAction* other_action() const { return other_timed_; }
    QAction* holiday_action() const { return holiday_; }
    QAction* payday_action() const { return payday_; }
    QAction* release_action() const { return release_; }
    QAction* party_action() const { return party_; }
    QAction* other_day_action() const { return other_day_; }
    QAction* set_day_action() const { return set_day_; }
    QAction* edit_action() const { return edit_; }
    QAction* delete_action() const { return delete_; }
    QMenu* context_menu() const { return menu_; }
    QMenu* set_day_menu() const { return set_day_menu_; }

    QDate shown_date() const { return shown_date_; }
    const QSet<QDate>& marked_days() const { return marked_; }
    // Reads the shown days' month files and the calendar's months again.
    void refresh();

  private:
    QAction* new_action(const char* text, const char* name, QKeySequence keys);
    QWidget* build_panel();
    void days_selected();
    void update_actions();
    void open_for_add(const std::string& type, bool all_day);
    void edit_selected();
    void delete_selected();
    void editor_accepted(EventEditor* editor, const std::string& text);
    void item_changed(int index, const TimeItem& before, const TimeItem& after);
    void paint_event(QPainter& p, const QRect& box, const TimeItem& item, bool selected) const;
    // The items of a month file; a damaged file is reported once and reads as empty.
    std::vector<TimeItem> month_items(int year, int month);
    void select_event(const TimeItem& item);
    void report_gone();
    void status_information(const std::string& text);

    Tstatus_bar* status_;
    qt::MonthCalendar* calendar_ = nullptr;
    qt::DayPlanner* view_ = nullptr;
    QWidget* editor_area_ = nullptr;
    std::vector<EventEditor*> editors_;
    QAction *meeting_ = nullptr, *other_timed_ = nullptr, *holiday_ = nullptr, *payday_ = nullptr,
            *release_ = nullptr, *party_ = nullptr, *other_day_ = nullptr, *set_day_ = nullptr,
            *edit_ = nullptr, *delete_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* schedule_menu_ = nullptr;
    QMenu* set_day_menu_ = nullptr;
    std::map<std::string, QPixmap> pictures_; // the type pictures, loaded once

    QDate shown_date_;
    // For each item of the day view, its position in its month file.
    std::vector<std::size_t> positions_;
    QSet<QDate> marked_;
    std::set<std::string> reported_; // damaged month files already reported

    // What the open editor works on: the range it adds over, or the event it edits.
    std::pair<DateTime, DateTime> editor_range_;
    TimeItem edited_;
    std::size_t edited_position_ = 0;
};

} // namespace vv::console
