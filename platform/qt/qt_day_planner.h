#pragma once
// A day planner: 1 to 7 days side by side under a time ruler marked every 15
// minutes, with a band above the hours for all-day items. It shows a list of
// time items (TimeItem: text, start, end, kind) and lets the user select a
// time range, select an item, and move or resize an item, with the mouse and
// with the keyboard. It knows periods and items only; what an item means and
// how its box looks is the owner's.
//
// How an owner uses it:
//   auto* view = new vv::qt::DayPlanner(parent);
//   view->set_item_painter([](QPainter& p, const QRect& box, const vv::TimeItem& item, bool selected) {..});
//   view->set_all_day_test([](const vv::TimeItem& item) { return item.kind == 1; }); // the default
//   view->show_days(first_day, count);       // 1..7 columns
//   view->set_items(items_from_the_file);    // the list is the owner's copy; nothing is saved here
//   connect(view, &DayPlanner::selection_changed, ..);   // range or item selection changed
//   connect(view, &DayPlanner::item_changed, ..);        // a move or resize finished with the mouse:
//       // (index, item as it was shown, item with its new period). The view already shows the new
//       // period; the owner stores it and gives the view the stored list again with set_items.
//   connect(view, &DayPlanner::item_activated, ..);      // double click on an item
// The painter only draws; it is called for each visible part of an item (an
// item over several days has one box per day).
//
// Mouse: a press on an empty slot and a drag select a time range; a press in
// the all-day band selects whole days; a click on an item selects it; dragging
// an item moves it in 15-minute steps (all-day items by whole days), dragging
// the top or bottom edge of a timed item resizes it.
// Keyboard: arrows move the selected 15-minute slot (left/right a day),
// Shift+arrows extend the range, Tab and Shift+Tab step through the shown
// items; typed letters do nothing.
#include <QAbstractScrollArea>
#include <QDate>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/time_items.h"

namespace vv::qt {

using ItemPainter = std::function<void(QPainter &, const QRect &, const TimeItem &, bool selected)>;
using AllDayTest = std::function<bool(const TimeItem &)>;

// Conversions between the stored date-time and Qt's date.
DateTime date_time_of(QDate date, int hour = 0, int minute = 0);
QDate date_of(DateTime t);
// `t` moved by `minutes`; exact to the millisecond.
DateTime shifted(DateTime t, qint64 minutes);

class DayPlanner : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int kMaxDays = 7;
    static constexpr int kSlotsPerDay = 96; // 15 minutes each

    explicit DayPlanner(QWidget *parent = nullptr);

    void set_item_painter(ItemPainter painter);
    void set_all_day_test(AllDayTest test);

    void show_days(QDate first, int count);
    QDate first_day() const { return first_; }
    int day_count() const { return days_; }

    void set_items(std::vector<TimeItem> items);
    const std::vector<TimeItem> &items() const { return items_; }

    // The selected time range; start == end when none is selected.
    std::pair<DateTime, DateTime> selected_range() const;
    bool has_range() const { return anchor_ >= 0; }
    void select_range(DateTime start, DateTime end);
    // The selected item's index in items(), or -1.
    int selected_item() const { return selected_; }
    void select_item(int index);
    void clear_selection();

    void scroll_to_hour(int hour);

    // For tests and the owner's pop-up menu: the item at a viewport point
    // (-1 for none), the first box of an item (viewport coordinates, empty
    // when not shown), and the centre of a slot of a shown day.
    int item_at(QPoint pos) const;
    QRect item_rect(int index) const;
    QPoint slot_centre(int day, int slot) const;
    QRect all_day_rect(int day) const;

  signals:
    void selection_changed();
    void item_changed(int index, const vv::TimeItem &before, const vv::TimeItem &after);
    void item_activated(int index);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Box {
        int index;
        int day;
        bool all_day;
        QRect rect;
    };
    enum class Drag { none, range, days, move, resize_start, resize_end };

    bool all_day(const TimeItem &item) const;
    void relayout();
    int band_height() const;
    int grid_top() const;
    int column_left(int day) const;
    int column_width(int day) const;
    // Day column under x (clamped to the shown days) and slot under y
    // (clamped to the day); `boundary` rounds to the nearest slot edge.
    int day_at(int x) const;
    int slot_at(int y, bool boundary = false) const;
    // A slot counted from the first shown day's midnight, and its date-time.
    DateTime slot_time(int abs_slot) const;
    double minutes_from_first(DateTime t) const;
    void set_range(int anchor, int cursor);
    void ensure_slot_visible(int abs_slot);
    void drag_to(QPoint pos);

    QDate first_;
    int days_ = 1;
    std::vector<TimeItem> items_;
    std::vector<Box> boxes_; // in drawing order: all-day items, then timed items by day and time
    ItemPainter painter_;
    AllDayTest all_day_test_;
    int anchor_ = -1, cursor_ = -1; // selected slots (absolute), both ends included; -1: none
    int selected_ = -1;
    Drag drag_ = Drag::none;
    QPoint press_pos_;
    int press_day_ = 0, press_slot_ = 0;
    TimeItem drag_before_;
    bool drag_moved_ = false;
};

} // namespace vv::qt

Q_DECLARE_METATYPE(vv::TimeItem)
