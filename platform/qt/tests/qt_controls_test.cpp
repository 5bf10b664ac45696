// The month calendar and the day planner as a user meets them: real mouse
// presses, drags and keys on the shown controls (offscreen).
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"

using vv::DateTime;
using vv::TimeItem;
using vv::qt::date_time_of;
using vv::qt::DayPlanner;
using vv::qt::MonthCalendar;

namespace {

// Presses at from, moves four times, each a quarter further along, and releases at to; the last
// move lands exactly on to, so the widget sees the end point before the release.
void drag(QWidget *w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // Several steps, as a hand moves.
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        // Built directly so the event carries the left button as held in its buttons argument
        // while no button changed in its button argument.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Builds a TimeItem within one day from hour and minute pairs; the tests pass kind 1 for items in
// the all-day band and leave 0 for timed ones.
TimeItem item(const char *text, QDate day, int h0, int m0, int h1, int m1, std::uint8_t kind = 0) {
    TimeItem t;
    t.text = text;
    t.start = date_time_of(day, h0, m0);
    t.end = date_time_of(day, h1, m1);
    t.kind = kind;
    return t;
}

// Month and day are unpadded and hour and minute take two digits, for example "2003-3-7 09:00",
// the form every planner check compares against.
QString hm(DateTime t) {
    const auto f = t.fields();
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(f.year)
        .arg(f.month)
        .arg(f.day)
        .arg(f.hour, 2, 10, QLatin1Char('0'))
        .arg(f.minute, 2, 10, QLatin1Char('0'));
}

} // namespace

// Qt Test runs each private slot below as one test case.
class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void calendar_selects_runs_of_days_with_the_mouse();
    void calendar_pages_and_keys();
    void calendar_cells_are_drawn_by_the_owner();
    void planner_selects_a_range_by_dragging();
    void planner_moves_and_resizes_items_with_the_mouse();
    void planner_keyboard();
    void planner_days_and_all_day_band();

  private:
    // Being a Friday, its next day closes its grid row, so the two-day run selected from it stays
    // in one row.
    const QDate march7{2003, 3, 7}; // a Friday
};

void ControlsTest::calendar_selects_runs_of_days_with_the_mouse() {
    MonthCalendar cal(4);
    // The height comes from sizeHint so every month block fits and cell_rect finds each date
    // checked below.
    cal.resize(210, cal.sizeHint().height());
    cal.show_months_from(QDate(2003, 3, 1));
    cal.show();
    QSignalSpy changed(&cal, &MonthCalendar::selection_changed);

    // A plain click makes a one-day run and emits selection_changed once.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cell_rect(0, march7).center());
    QCOMPARE(cal.selected_first(), march7);
    QCOMPARE(cal.selected_count(), 1);
    QCOMPARE(changed.count(), 1);

    // A drag over three days, then one over two weeks, which stops at seven.
    drag(&cal, cal.cell_rect(0, QDate(2003, 3, 10)).center(), cal.cell_rect(0, QDate(2003, 3, 12)).center());
    QCOMPARE(cal.selected_first(), QDate(2003, 3, 10));
    QCOMPARE(cal.selected_count(), 3);
    // Dragging back from 20 March to 5 March keeps 20 as the anchor and stops at seven days, so
    // the run becomes 14 to 20 March.
    drag(&cal, cal.cell_rect(0, QDate(2003, 3, 20)).center(), cal.cell_rect(0, QDate(2003, 3, 5)).center());
    QCOMPARE(cal.selected_first(), QDate(2003, 3, 14));
    QCOMPARE(cal.selected_count(), 7);

    // Shift+click extends from the clicked day; a day in a lower block works too.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cell_rect(1, QDate(2003, 4, 29)).center());
    // The earlier click on 29 April set the anchor; Shift extends through 30 April and 1 May to 2
    // May, four days, all in block 1, April's grid.
    QTest::mouseClick(&cal, Qt::LeftButton, Qt::ShiftModifier, cal.cell_rect(1, QDate(2003, 5, 2)).center());
    QCOMPARE(cal.selected_first(), QDate(2003, 4, 29));
    QCOMPARE(cal.selected_count(), 4);

    // The month caption and the space below the last month select nothing.
    const int before = changed.count();
    // y = 8 falls on the top month's caption and the last pixel row lies below the last block;
    // neither maps to a date, so the signal count stays the same.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(cal.width() / 2, 8));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, QPoint(cal.width() / 2, cal.height() - 1));
    QCOMPARE(changed.count(), before);
    // A neighbouring day before the first shown month is a real day.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cell_rect(0, QDate(2003, 2, 27)).center());
    // The March grid starts on Sunday 23 February, so 27 February has a cell there; selecting it
    // leaves March at the top.
    QCOMPARE(cal.selected_first(), QDate(2003, 2, 27));
    QCOMPARE(cal.first_month(), QDate(2003, 3, 1));
}

void ControlsTest::calendar_pages_and_keys() {
    MonthCalendar cal(4);
    cal.resize(210, cal.sizeHint().height());
    // A mid-month date shows from the 1st of its month, which is why one next click leads to 1
    // April.
    cal.show_months_from(QDate(2003, 3, 15));
    cal.select(QDate(2003, 6, 30));
    cal.show();
    QSignalSpy months(&cal, &MonthCalendar::months_changed);

    QTest::mouseClick(cal.next_button(), Qt::LeftButton);
    QCOMPARE(cal.first_month(), QDate(2003, 4, 1));
    QTest::mouseClick(cal.previous_button(), Qt::LeftButton);
    QTest::mouseClick(cal.previous_button(), Qt::LeftButton);
    QCOMPARE(cal.first_month(), QDate(2003, 2, 1));
    // One next and two previous clicks, each emitting months_changed once.
    QCOMPARE(months.count(), 3);
    // With February at the top, four months run to May; the June days that finish May's grid are
    // left out.
    QCOMPARE(cal.last_shown_day(), QDate(2003, 5, 31));
    QCOMPARE(cal.previous_button()->accessibleName(), QStringLiteral("Previous month"));
    QCOMPARE(cal.accessibleName(), QStringLiteral("Calendar"));

    cal.setFocus();
    // select leaves February to May shown, so the first Right stays within them.
    cal.select(QDate(2003, 5, 30));
    QTest::keyClick(&cal, Qt::Key_Right);
    QCOMPARE(cal.selected_first(), QDate(2003, 5, 31));
    // Past the last shown month the months follow the selection.
    QTest::keyClick(&cal, Qt::Key_Right);
    QCOMPARE(cal.selected_first(), QDate(2003, 6, 1));
    // 1 June lies past May, so the top month moves on by one to March, and June becomes the last
    // block.
    QCOMPARE(cal.first_month(), QDate(2003, 3, 1));
    // Both Shift presses keep 1 June as the anchor, extending to 3 June for three days.
    QTest::keyClick(&cal, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&cal, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(cal.selected_first(), QDate(2003, 6, 1));
    QCOMPARE(cal.selected_count(), 3);
    QTest::keyClick(&cal, Qt::Key_Down, Qt::ShiftModifier); // a week more stops at seven days
    QCOMPARE(cal.selected_count(), 7);
    // A plain Up drops the extension and moves a week back from 1 June, to a single day on 25 May.
    QTest::keyClick(&cal, Qt::Key_Up);
    QCOMPARE(cal.selected_first(), QDate(2003, 5, 25));
    QCOMPARE(cal.selected_count(), 1);
    QTest::keyClick(&cal, Qt::Key_A); // letters do nothing
    QCOMPARE(cal.selected_first(), QDate(2003, 5, 25));
}

void ControlsTest::calendar_cells_are_drawn_by_the_owner() {
    // Two months make the painter run 2 * 42 times: six weeks of seven cells per month.
    MonthCalendar cal(2);
    cal.resize(210, cal.sizeHint().height());
    cal.show_months_from(QDate(2003, 3, 1));
    cal.select(march7, 2);
    std::vector<vv::qt::DayCell> seen;
    // Records each cell handed over, then draws it as the standard cell with 7 March bold.
    cal.set_day_painter([&](QPainter &p, const QRect &r, const vv::qt::DayCell &c) {
        seen.push_back(c);
        MonthCalendar::paint_day(p, r, c, c.date == march7);
    });
    QImage image(cal.size(), QImage::Format_ARGB32);
    // render draws the widget once into the image, so seen holds exactly one pass.
    cal.render(&image);
    QCOMPARE(seen.size(), std::size_t(2 * 42)); // six weeks a month
    const auto cell = [&](int block, QDate d) {
        const QDate month(2003, 3 + block, 1);
        // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 makes Sunday 0; March 2003 starts on a
        // Saturday (6), so its grid starts on 23 February.
        const QDate grid = month.addDays(-(month.dayOfWeek() % 7)); // weeks start on Sunday
        // The index assumes cells are painted block by block and, within a block, day by day from
        // the grid's first Sunday.
        return seen[static_cast<std::size_t>(block * 42 + grid.daysTo(d))];
    };
    // select(march7, 2) marks 7 and 8 March and nothing after them.
    QVERIFY(cell(0, march7).selected && cell(0, march7.addDays(1)).selected);
    QVERIFY(!cell(0, march7.addDays(2)).selected);
    QVERIFY(cell(0, QDate(2003, 3, 1)).in_month);
    QVERIFY(!cell(0, QDate(2003, 2, 28)).in_month);
    QVERIFY(!cell(0, QDate(2003, 4, 1)).in_month);
    QVERIFY(cell(1, QDate(2003, 4, 1)).in_month);
    // The selected cell's background is the selection colour.
    const QRect r = cal.cell_rect(0, march7);
    // A pixel two in from the cell's top-left corner is expected to carry paint_day's selection
    // background.
    QCOMPARE(image.pixelColor(r.left() + 2, r.top() + 2), QColor(204, 204, 255));
}

void ControlsTest::planner_selects_a_range_by_dragging() {
    DayPlanner view;
    view.resize(500, 400);
    // One day column; scrolling to 8:00 brings the slots used below into the viewport.
    view.show_days(march7, 1);
    view.show();
    view.scroll_to_hour(8);
    QSignalSpy changed(&view, &DayPlanner::selection_changed);
    QVERIFY(!view.has_range());

    // Slots are 15 minutes from midnight: slot 36 starts at 9:00 and slot 39 at 9:45, so the range
    // ends at 10:00, where the last covered slot ends.
    drag(view.viewport(), view.slot_centre(0, 36), view.slot_centre(0, 39)); // 9:00 to 10:00
    auto [start, end] = view.selected_range();
    QCOMPARE(hm(start), QStringLiteral("2003-3-7 09:00"));
    QCOMPARE(hm(end), QStringLiteral("2003-3-7 10:00"));
    QVERIFY(changed.count() >= 1);

    // Dragging upwards works the same; a click is one 15-minute slot.
    drag(view.viewport(), view.slot_centre(0, 41), view.slot_centre(0, 40));
    // Slots 41 and 40 start at 10:15 and 10:00, so the range is 10:00 to 10:30 whichever end the
    // drag starts from.
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 10:00"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-7 10:30"));
    // Slot 44 starts at 11:00.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.slot_centre(0, 44));
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 11:00"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-7 11:15"));

    // A click on an item selects the item and ends the range.
    view.set_items({item("a", march7, 13, 0, 14, 0)});
    // Brings the 13:00 to 14:00 item into view so its rectangle can be clicked.
    view.scroll_to_hour(12);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.item_rect(0).center());
    QCOMPARE(view.selected_item(), 0);
    QVERIFY(!view.has_range());
    QCOMPARE(view.item_at(view.item_rect(0).center()), 0);
    // Slot 60 is 15:00, after the item ends, so no item is found there.
    QCOMPARE(view.item_at(view.slot_centre(0, 60)), -1);
    QCOMPARE(view.accessibleName(), QStringLiteral("Day view"));
}

void ControlsTest::planner_moves_and_resizes_items_with_the_mouse() {
    DayPlanner view;
    view.resize(600, 500);
    view.show_days(march7, 2);
    view.set_items({item("first", march7, 9, 0, 10, 0), item("second", march7, 12, 0, 12, 30)});
    view.show();
    view.scroll_to_hour(8);
    QSignalSpy changed(&view, &DayPlanner::item_changed);

    // Down four slots: an hour later, same length.
    const QPoint grip = view.item_rect(0).center();
    // The offset from the slot 0 centre to the slot 4 centre is four slots high, one hour.
    drag(view.viewport(), grip, grip + (view.slot_centre(0, 4) - view.slot_centre(0, 0)));
    QCOMPARE(changed.count(), 1);
    // Each item_changed carries the item's index, the item before the edit and the item after it.
    QCOMPARE(changed[0][0].toInt(), 0);
    const auto before = changed[0][1].value<TimeItem>();
    const auto after = changed[0][2].value<TimeItem>();
    QCOMPARE(before.text, std::string("first"));
    QCOMPARE(hm(before.start), QStringLiteral("2003-3-7 09:00"));
    QCOMPARE(hm(after.start), QStringLiteral("2003-3-7 10:00"));
    QCOMPARE(hm(after.end), QStringLiteral("2003-3-7 11:00"));
    QCOMPARE(after.text, std::string("first"));
    QCOMPARE(hm(view.items()[0].start), QStringLiteral("2003-3-7 10:00"));

    // To the next day's column, same time.
    const QPoint grip2 = view.item_rect(1).center();
    // The offset between the day 1 and day 0 centres is one column across with no change in
    // height.
    drag(view.viewport(), grip2, grip2 + (view.slot_centre(1, 0) - view.slot_centre(0, 0)));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(hm(changed[1][2].value<TimeItem>().start), QStringLiteral("2003-3-8 12:00"));
    QCOMPARE(hm(changed[1][2].value<TimeItem>().end), QStringLiteral("2003-3-8 12:30"));

    // The bottom edge down two slots: thirty minutes longer.
    const QRect box = view.item_rect(0);
    // One pixel above the box's bottom, where the bottom edge is grabbed rather than the body.
    const QPoint bottom(box.center().x(), box.bottom() - 1);
    drag(view.viewport(), bottom, bottom + (view.slot_centre(0, 2) - view.slot_centre(0, 0)));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(hm(changed[2][2].value<TimeItem>().start), QStringLiteral("2003-3-7 10:00"));
    QCOMPARE(hm(changed[2][2].value<TimeItem>().end), QStringLiteral("2003-3-7 11:30"));
    // The top edge cannot pass the end: the item keeps 15 minutes.
    const QRect box2 = view.item_rect(0);
    const QPoint top(box2.center().x(), box2.top() + 1);
    // Twelve slots down would move the start from 10:00 to 13:00, past the 11:30 end, so the start
    // stops one slot before the end.
    drag(view.viewport(), top, top + (view.slot_centre(0, 12) - view.slot_centre(0, 0)));
    QCOMPARE(hm(view.items()[0].start), QStringLiteral("2003-3-7 11:15"));
    QCOMPARE(hm(view.items()[0].end), QStringLiteral("2003-3-7 11:30"));

    // A click without moving changes nothing.
    const int n = static_cast<int>(changed.count());
    // A press and release on the second item without a move selects it but emits no item_changed.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.item_rect(1).center());
    QCOMPARE(changed.count(), n);
    QCOMPARE(view.selected_item(), 1);
}

void ControlsTest::planner_keyboard() {
    DayPlanner view;
    view.resize(600, 500);
    view.show_days(march7, 3);
    const QDate sat = march7.addDays(1);
    // Items are given out of time order: 0 at 15:00 and 1 at 9:00 on Friday, 2 at 8:00 on
    // Saturday, and 3 in Saturday's all-day band.
    view.set_items({item("late", march7, 15, 0, 16, 0), item("early", march7, 9, 0, 10, 0),
                    item("next day", sat, 8, 0, 9, 0), item("all day", sat, 0, 0, 2, 0, 1)});
    view.show();
    view.setFocus();
    view.scroll_to_hour(8);
    view.select_range(date_time_of(march7, 9, 0), date_time_of(march7, 9, 15));

    // Down moves the one-slot range a slot later.
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 09:15"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-7 09:30"));
    // Shift+Down twice keeps 9:15 as the start and moves the end two slots on, to 10:00.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 09:15"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-7 10:00"));
    // Right moves to the next day and shrinks the range to its last slot, 9:45 to 10:00.
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-8 09:45"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-8 10:00"));
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-8 09:30"));
    // Shift+Left extends across days: the start goes back a day to 7 March 9:30, and the end stays
    // at the close of the 8 March 9:30 slot.
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 09:30"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-8 09:45"));

    // Letters and Enter create nothing and keep the selection.
    QTest::keyClicks(&view, QStringLiteral("Lunch"));
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.items().size(), std::size_t(4));
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 09:30"));

    // Tab steps through the shown items: the all-day band first, then by day and time.
    QTest::keyClick(&view, Qt::Key_Tab);
    // The order is 3 in the all-day band, then 1 (Friday 9:00), 0 (Friday 15:00) and 2 (Saturday
    // 8:00); Backtab then steps back to 0.
    QCOMPARE(view.selected_item(), 3);
    QVERIFY(!view.has_range());
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.selected_item(), 1);
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.selected_item(), 0);
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.selected_item(), 2);
    QTest::keyClick(&view, Qt::Key_Backtab);
    QCOMPARE(view.selected_item(), 0);
}

void ControlsTest::planner_days_and_all_day_band() {
    DayPlanner view;
    view.resize(700, 400);
    view.show_days(march7, 3);
    QCOMPARE(view.day_count(), 3);
    // Kind 1 on 9 March, the third shown day, puts the item in column 2's all-day band.
    view.set_items({item("holiday", march7.addDays(2), 0, 0, 2, 0, 1)});
    view.show();
    // Three columns of one width; the all-day item sits in the third.
    const QRect c0 = view.all_day_rect(0), c1 = view.all_day_rect(1), c2 = view.all_day_rect(2);
    QVERIFY(c0.right() < c1.left() && c1.right() < c2.left());
    // Widths may differ by a pixel when the width does not divide evenly by three.
    QVERIFY(std::abs(c0.width() - c2.width()) <= 1);
    QVERIFY(c2.contains(view.item_rect(0).center()));

    // A click in the band selects the whole day; a drag there, several days.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(c1.center().x(), c1.bottom() - 1));
    // The click in column 1's band picks 8 March, from its midnight to the next midnight.
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-8 00:00"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-9 00:00"));
    drag(view.viewport(), QPoint(c0.center().x(), c0.bottom() - 1), QPoint(c1.center().x(), c1.bottom() - 1));
    // The drag from column 0 to column 1 covers 7 and 8 March, ending at midnight on the 9th.
    QCOMPARE(hm(view.selected_range().first), QStringLiteral("2003-3-7 00:00"));
    QCOMPARE(hm(view.selected_range().second), QStringLiteral("2003-3-9 00:00"));

    // An all-day item moves by whole days.
    QSignalSpy changed(&view, &DayPlanner::item_changed);
    // The holiday is dragged at the same height to column 0, moving it from 9 to 7 March while it
    // keeps 00:00 to 02:00.
    drag(view.viewport(), view.item_rect(0).center(),
         QPoint(c0.center().x(), view.item_rect(0).center().y()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(hm(view.items()[0].start), QStringLiteral("2003-3-7 00:00"));
    QCOMPARE(hm(view.items()[0].end), QStringLiteral("2003-3-7 02:00"));

    // Seven at most; one at least.
    view.show_days(march7, 12);
    // show_days clamps the day count: 12 gives 7.
    QCOMPARE(view.day_count(), 7);
    view.show_days(march7, 0);
    QCOMPARE(view.day_count(), 1);
}

// Creates the application object the widgets need and runs every test slot of ControlsTest.
QTEST_MAIN(ControlsTest)
#include "qt_controls_test.moc"
