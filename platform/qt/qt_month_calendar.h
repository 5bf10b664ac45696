#pragma once
// A calendar of several months stacked one above the other, with previous and
// next month buttons, in which the user selects a run of 1 to 7 consecutive
// days. Each month shows whole weeks, so the neighbouring months' days appear
// at its start and end.
//
// How an owner uses it:
//   auto* cal = new vv::qt::MonthCalendar(4, parent);        // four months
//   cal->set_day_painter([&](QPainter& p, const QRect& r, const vv::qt::DayCell& c) {
//       vv::qt::MonthCalendar::paint_day(p, r, c, marked.contains(c.date));
//   });
//   connect(cal, &vv::qt::MonthCalendar::selection_changed, owner, [..](QDate first, int count) {..});
//   connect(cal, &vv::qt::MonthCalendar::months_changed, owner, [..](QDate first_month) {..});
// The day painter only draws (the owner keeps what it needs, such as the
// marked days, and calls update() when that changes). Without a painter the
// cells are drawn by paint_day without bold marks.
//
// Mouse: a click selects a day, a drag or Shift+click extends the run (at
// most 7 days). Keyboard: arrows move the selection a day or a week,
// Shift+arrows extend it; Page Up/Down show the previous/next month.
// Today's cell has a navy frame.
#include <QDate>
#include <QWidget>
#include <functional>

class QToolButton;

namespace vv::qt {

struct DayCell {
    QDate date;
    bool in_month = true; // false: a neighbouring month's day
    bool selected = false;
    bool today = false;
};
using DayPainter = std::function<void(QPainter &, const QRect &, const DayCell &)>;

class MonthCalendar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxSelectedDays = 7;

    explicit MonthCalendar(int months = 4, QWidget *parent = nullptr);

    void set_day_painter(DayPainter painter);
    // The standard cell: the day number, bold when `bold`, red for today,
    // grey outside its month; a selected cell on the background (204, 204, 255).
    static void paint_day(QPainter &p, const QRect &rect, const DayCell &cell, bool bold);

    int month_count() const { return months_; }
    // The first day of the top month, and the month shown there.
    QDate first_month() const { return first_; }
    void show_months_from(QDate month);
    // The first and the last day of the shown months (neighbouring days left out).
    QDate first_shown_day() const { return first_; }
    QDate last_shown_day() const;

    // Selects `count` (1..7) days from `first`; the shown months stay.
    void select(QDate first, int count = 1);
    QDate selected_first() const { return sel_first_; }
    int selected_count() const { return sel_count_; }
    bool is_selected(QDate d) const;

    // Where the cell of `date` is drawn in month block `block` (0 = top), or
    // an empty rectangle; the date a point falls on, or an invalid date.
    QRect cell_rect(int block, QDate date) const;
    QDate date_at(QPoint pos) const;
    // Where the previous and next buttons sit, for tests and accessibility.
    QToolButton *previous_button() const { return prev_; }
    QToolButton *next_button() const { return next_; }

    QSize sizeHint() const override;

  public slots:
    void previous_month();
    void next_month();

  signals:
    void selection_changed(QDate first, int count);
    void months_changed(QDate first_month);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    int block_height() const;
    QRect block_rect(int block) const;
    QDate grid_start(QDate month) const; // the Sunday on or before the 1st
    void extend_to(QDate date);

    int months_;
    QDate first_;
    QDate sel_first_;
    int sel_count_ = 1;
    QDate anchor_; // the fixed end of a drag or Shift extension
    DayPainter painter_;
    QToolButton *prev_ = nullptr;
    QToolButton *next_ = nullptr;
};

} // namespace vv::qt
