/*
 * Paints months_ stacked month blocks from first_, each a header, a weekday row and a fixed
 * six-week grid that starts on a Sunday. block_rect, cell_rect and date_at map dates to pixels and
 * back with the same column arithmetic, so a clicked point and a painted cell agree. The selection
 * is a run of days, sel_first_ and sel_count_, capped at kMaxSelectedDays, with anchor_ as the end
 * that stays put; mouse and keys change it only through select and extend_to, which emit
 * selection_changed on change. show_months_from moves the shown months and emits months_changed.
 */
#include "platform/qt/qt_month_calendar.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace vv::qt {
namespace {

constexpr int kHeader = 22; // month name and year
constexpr int kWeekdays = 16;
constexpr int kRows = 6;
constexpr int kCellHeight = 17;
constexpr int kGap = 6;

const QColor kSelection(204, 204, 255);
const QColor kNavy(0, 0, 128);

QDate month_start(QDate d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

// At least one and at most twelve months are shown.
MonthCalendar::MonthCalendar(int months, QWidget *parent)
    : QWidget(parent), months_(std::clamp(months, 1, 12)) {
    setObjectName(QStringLiteral("calendar"));
    setAccessibleName(QStringLiteral("Calendar"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Starts on today's month with today as the anchor and first selected day.
    const QDate today = QDate::currentDate();
    first_ = month_start(today);
    sel_first_ = anchor_ = today;
    prev_ = new QToolButton(this);
    prev_->setArrowType(Qt::LeftArrow);
    prev_->setAutoRaise(true);
    prev_->setAccessibleName(QStringLiteral("Previous month"));
    prev_->setToolTip(QStringLiteral("Previous month"));
    next_ = new QToolButton(this);
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    next_->setAccessibleName(QStringLiteral("Next month"));
    next_->setToolTip(QStringLiteral("Next month"));
    connect(prev_, &QToolButton::clicked, this, &MonthCalendar::previous_month);
    connect(next_, &QToolButton::clicked, this, &MonthCalendar::next_month);
}

void MonthCalendar::set_day_painter(DayPainter painter) {
    painter_ = std::move(painter);
    update();
}

// Default cell drawing: selection fill, red for today, black for this month's days, grey for days
// spilling in from next to it.
void MonthCalendar::paint_day(QPainter &p, const QRect &rect, const DayCell &cell, bool bold) {
    if (cell.selected)
        p.fillRect(rect, kSelection);
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
    p.setPen(cell.today ? QColor(Qt::red) : cell.in_month ? QColor(Qt::black) : QColor(Qt::gray));
    p.drawText(rect, Qt::AlignCenter, QString::number(cell.date.day()));
}

QDate MonthCalendar::last_shown_day() const {
    // Last day of the last block's month; for example first_ in March with months_ 3 gives 31 May.
    const QDate last_month = first_.addMonths(months_ - 1);
    return QDate(last_month.year(), last_month.month(), last_month.daysInMonth());
}

void MonthCalendar::show_months_from(QDate month) {
    if (!month.isValid())
        return;
    const QDate start = month_start(month);
    // Showing the same month again neither repaints nor emits.
    if (start == first_)
        return;
    first_ = start;
    update();
    emit months_changed(first_);
}

void MonthCalendar::previous_month() {
    show_months_from(first_.addMonths(-1));
}
void MonthCalendar::next_month() {
    show_months_from(first_.addMonths(1));
}

void MonthCalendar::select(QDate first, int count) {
    if (!first.isValid())
        return;
    // count is clamped to between 1 and kMaxSelectedDays.
    count = std::clamp(count, 1, kMaxSelectedDays);
    // The anchor moves even when the range is unchanged, so a plain click always resets where
    // Shift extends from.
    anchor_ = first;
    // An unchanged range emits nothing.
    if (first == sel_first_ && count == sel_count_)
        return;
    sel_first_ = first;
    sel_count_ = count;
    update();
    emit selection_changed(sel_first_, sel_count_);
}

bool MonthCalendar::is_selected(QDate d) const {
    // A day is selected when its offset from sel_first_ lies in the count; for example first the
    // 10th, count 3 covers the 10th to the 12th.
    const qint64 offset = sel_first_.daysTo(d);
    return offset >= 0 && offset < sel_count_;
}

void MonthCalendar::extend_to(QDate date) {
    if (!date.isValid())
        return;
    // Kept aside because select sets anchor_ to the range's first day; restoring it keeps the
    // anchor fixed while the other end moves.
    const QDate anchor = anchor_;
    QDate first = anchor, last = anchor;
    // Either way the range is at most kMaxSelectedDays long, measured from the anchor.
    if (date < anchor)
        first = std::max(date, anchor.addDays(-(kMaxSelectedDays - 1)));
    else
        last = std::min(date, anchor.addDays(kMaxSelectedDays - 1));
    select(first, static_cast<int>(first.daysTo(last)) + 1);
    anchor_ = anchor;
}

int MonthCalendar::block_height() const {
    return kHeader + kWeekdays + kRows * kCellHeight + kGap;
}

QRect MonthCalendar::block_rect(int block) const {
    return QRect(0, block * block_height(), width(), block_height());
}

QDate MonthCalendar::grid_start(QDate month) const {
    const QDate first = month_start(month);
    // dayOfWeek runs 1 (Monday) to 7 (Sunday), so % 7 makes Sunday 0; a month starting on
    // Wednesday (3) has a grid starting 3 days earlier, and one starting on Sunday starts on its
    // first.
    return first.addDays(-(first.dayOfWeek() % 7)); // weeks start on Sunday
}

QRect MonthCalendar::cell_rect(int block, QDate date) const {
    if (block < 0 || block >= months_)
        return {};
    // Dates outside this block's 42-day grid give an empty rect; a spillover date can lie in the
    // grids of two blocks.
    const qint64 offset = grid_start(first_.addMonths(block)).daysTo(date);
    if (offset < 0 || offset >= 7 * kRows)
        return {};
    const int col = static_cast<int>(offset % 7), row = static_cast<int>(offset / 7);
    // Column edges use integer division, so the seven widths add up to exactly width().
    const int x0 = col * width() / 7, x1 = (col + 1) * width() / 7;
    const int y = block_rect(block).top() + kHeader + kWeekdays + row * kCellHeight;
    return QRect(x0, y, x1 - x0, kCellHeight);
}

QDate MonthCalendar::date_at(QPoint pos) const {
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < 0)
        return {};
    // The block under the point comes from whole block heights.
    const int block = pos.y() / block_height();
    if (block >= months_)
        return {};
    const int y = pos.y() - block * block_height() - kHeader - kWeekdays;
    if (y < 0 || y >= kRows * kCellHeight)
        return {};
    // The inverse of the column edges in cell_rect; x below width() keeps col between 0 and 6.
    const int col = pos.x() * 7 / width(), row = y / kCellHeight;
    return grid_start(first_.addMonths(block)).addDays(row * 7 + col);
}

QSize MonthCalendar::sizeHint() const {
    return QSize(7 * 24, months_ * block_height());
}

void MonthCalendar::resizeEvent(QResizeEvent *) {
    // Both arrows sit in the corners of the first block's header as squares of kHeader - 4.
    prev_->setGeometry(2, 2, kHeader - 4, kHeader - 4);
    next_->setGeometry(width() - kHeader + 2, 2, kHeader - 4, kHeader - 4);
}

void MonthCalendar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QDate today = QDate::currentDate();
    // A fixed English locale keeps month and day names the same under any system locale.
    const QLocale c_locale(QLocale::English, QLocale::UnitedStates);
    const QFont base = font();
    for (int block = 0; block < months_; ++block) {
        const QDate month = first_.addMonths(block);
        const QRect b = block_rect(block);
        QFont bold = base;
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(b.left(), b.top(), b.width(), kHeader), Qt::AlignCenter,
                   c_locale.monthName(month.month()) + QLatin1Char(' ') + QString::number(month.year()));
        p.setFont(base);
        const int wy = b.top() + kHeader;
        for (int col = 0; col < 7; ++col) {
            const int x0 = col * width() / 7, x1 = (col + 1) * width() / 7;
            // dayName counts 1 for Monday to 7 for Sunday, so column 0 asks for 7.
            p.drawText(QRect(x0, wy, x1 - x0, kWeekdays), Qt::AlignCenter,
                       c_locale.dayName(col == 0 ? 7 : col, QLocale::NarrowFormat));
        }
        p.setPen(Qt::gray);
        p.drawLine(b.left() + 4, wy + kWeekdays - 1, b.right() - 4, wy + kWeekdays - 1);
        const QDate start = grid_start(month);
        for (int i = 0; i < 7 * kRows; ++i) {
            const QDate d = start.addDays(i);
            const QRect r = cell_rect(block, d);
            const DayCell cell{d, d.month() == month.month(), is_selected(d), d == today};
            // save and restore keep a custom day painter's pen and font changes from leaking into
            // later cells.
            p.save();
            p.setFont(base);
            if (painter_)
                painter_(p, r, cell);
            else
                paint_day(p, r, cell, false);
            p.restore();
            // Only today in its own month gets the frame, not its spillover copy in a neighbouring
            // block.
            if (cell.today && cell.in_month) {
                p.setPen(kNavy);
                p.drawRect(r.adjusted(1, 0, -2, -1));
            }
        }
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void MonthCalendar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QDate d = date_at(event->position().toPoint());
    if (!d.isValid())
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        extend_to(d);
    else
        select(d, 1);
}

void MonthCalendar::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Dates off the grid come back invalid and extend_to ignores them, so dragging outside keeps
    // the range.
    extend_to(date_at(event->position().toPoint()));
}

void MonthCalendar::keyPressEvent(QKeyEvent *event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    case Qt::Key_PageUp:
        previous_month();
        return;
    case Qt::Key_PageDown:
        next_month();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Last selected day, used when Shift moves the end after the anchor.
    const QDate last = sel_first_.addDays(sel_count_ - 1);
    if (event->modifiers() & Qt::ShiftModifier) {
        // The end away from the anchor moves.
        const QDate moving = anchor_ == sel_first_ ? last : sel_first_;
        extend_to(moving.addDays(step));
    } else {
        // A plain arrow key collapses the selection to one day, stepped from its first day.
        select(sel_first_.addDays(step), 1);
    }
    // The end away from the anchor is kept in view: a target before the shown months starts the
    // view on its month, one after puts its month in the last block.
    const QDate target = sel_first_ == anchor_ ? sel_first_.addDays(sel_count_ - 1) : sel_first_;
    if (target < first_shown_day())
        show_months_from(target);
    else if (target > last_shown_day())
        show_months_from(target.addMonths(-(months_ - 1)));
}

} // namespace vv::qt
