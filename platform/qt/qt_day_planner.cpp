/*
 * Lays out and draws a scrollable calendar grid of several days, and turns mouse and key input
 * into range selections, item selections and item edits. Item times are converted to minutes from
 * the first shown day's midnight. relayout turns those minutes into Box rectangles in viewport
 * coordinates, which include the scroll offset. Painting, hit tests and drags all read boxes_, so
 * relayout has to run after any change to the items, the days, the size or the scroll position.
 * Range selections are absolute 15-minute slots (day * 96 + slot) held in anchor_ and cursor_. A
 * drag edits items_ in place, and the release reports the before and after copies.
 */
#include "platform/qt/qt_day_planner.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace vv::qt {
namespace {

constexpr int kRuler = 48;
constexpr int kHeader = 20;
constexpr int kBandRow = 18;
constexpr int kSlot = 12;
// One day's height: 96 slots of 12 pixels is 1152 pixels.
constexpr int kGrid = DayPlanner::kSlotsPerDay * kSlot;
constexpr int kEdge = 4; // pixels at a timed box's top and bottom that resize it
constexpr double kMinutesPerDay = 1440.0;

const QColor kRangeColour(204, 204, 255);

// Builds the date-time in UTC, so adding seconds never meets a daylight-saving gap.
QDateTime qt_date_time(DateTime t) {
    const DateTimeFields f = t.fields();
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second, f.millisecond),
                     Qt::UTC);
}

} // namespace

DateTime date_time_of(QDate date, int hour, int minute) {
    DateTimeFields f;
    f.year = date.year();
    f.month = date.month();
    f.day = date.day();
    f.hour = hour;
    f.minute = minute;
    return DateTime::from_fields(f);
}

QDate date_of(DateTime t) {
    const DateTimeFields f = t.fields();
    return QDate(f.year, f.month, f.day);
}

// Date carries go through QDateTime; for example, 23:50 moved by 15 becomes 00:05 on the next day.
// When valid_date rejects the moved date, t is returned unchanged.
DateTime shifted(DateTime t, qint64 minutes) {
    const QDateTime moved = qt_date_time(t).addSecs(minutes * 60);
    DateTimeFields f;
    f.year = moved.date().year();
    f.month = moved.date().month();
    f.day = moved.date().day();
    f.hour = moved.time().hour();
    f.minute = moved.time().minute();
    f.second = moved.time().second();
    f.millisecond = moved.time().msec();
    return valid_date(f.year, f.month, f.day) ? DateTime::from_fields(f) : t;
}

DayPlanner::DayPlanner(QWidget *parent) : QAbstractScrollArea(parent), first_(QDate::currentDate()) {
    setObjectName(QStringLiteral("dayView"));
    setAccessibleName(QStringLiteral("Day view"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(kSlot);
    // By default, every item whose kind is not zero is an all-day item.
    all_day_test_ = [](const TimeItem &item) { return item.kind != 0; };
}

void DayPlanner::set_item_painter(ItemPainter painter) {
    painter_ = std::move(painter);
    viewport()->update();
}

void DayPlanner::set_all_day_test(AllDayTest test) {
    all_day_test_ = std::move(test);
    relayout();
}

bool DayPlanner::all_day(const TimeItem &item) const {
    return all_day_test_(item);
}

void DayPlanner::show_days(QDate first, int count) {
    if (!first.isValid())
        return;
    const int old_days = days_;
    const QDate old_first = first_;
    // The range is read before first_ changes, because selected_range converts slots through
    // first_. Selecting it again maps the same date-times onto the new columns, or clears the
    // range when it falls outside them.
    const auto range = selected_range();
    first_ = first;
    days_ = std::clamp(count, 1, kMaxDays);
    if (old_first != first_ || old_days != days_) {
        // The range keeps its period while it stays within the shown days.
        if (has_range())
            select_range(range.first, range.second);
        relayout();
    }
}

void DayPlanner::set_items(std::vector<TimeItem> items) {
    items_ = std::move(items);
    const bool had = selected_ >= 0;
    // The old index refers to the previous list, so it is dropped; the signal is emitted only if
    // an item had been selected.
    selected_ = -1;
    drag_ = Drag::none;
    relayout();
    if (had)
        emit selection_changed();
}

std::pair<DateTime, DateTime> DayPlanner::selected_range() const {
    if (!has_range())
        return {date_time_of(first_), date_time_of(first_)};
    // Both slots are inclusive, so the end is one slot past the larger one: anchor 4 and cursor 7
    // give 01:00 to 02:00 on the first day.
    return {slot_time(std::min(anchor_, cursor_)), slot_time(std::max(anchor_, cursor_) + 1)};
}

void DayPlanner::select_range(DateTime start, DateTime end) {
    const double from = minutes_from_first(start), to = minutes_from_first(end);
    const int last = days_ * kSlotsPerDay - 1;
    // The start is rounded down and the end up to whole slots. For 10:10 to 10:40 on the first
    // day, from is 610 so a is 40, and to is 640 so b is 43 - 1 = 42; slots 40 to 42 cover 10:00
    // to 10:45.
    const int a = static_cast<int>(std::floor(from / 15.0));
    const int b = static_cast<int>(std::ceil(to / 15.0)) - 1;
    // An empty range, or one wholly outside the shown days, clears the range selection; otherwise
    // the range is clamped to the shown slots.
    if (b < a || b < 0 || a > last) {
        anchor_ = cursor_ = -1;
        viewport()->update();
        emit selection_changed();
        return;
    }
    selected_ = -1;
    set_range(std::max(a, 0), std::min(b, last));
}

void DayPlanner::select_item(int index) {
    // Any index outside the list means no item. Selecting an item removes the range selection.
    if (index < -1 || index >= static_cast<int>(items_.size()))
        index = -1;
    selected_ = index;
    if (index >= 0)
        anchor_ = cursor_ = -1;
    viewport()->update();
    emit selection_changed();
}

void DayPlanner::clear_selection() {
    selected_ = -1;
    anchor_ = cursor_ = -1;
    viewport()->update();
    emit selection_changed();
}

void DayPlanner::set_range(int anchor, int cursor) {
    anchor_ = anchor;
    cursor_ = cursor;
    viewport()->update();
    emit selection_changed();
}

void DayPlanner::scroll_to_hour(int hour) {
    // Four slots per hour; hour 8 scrolls to 8 * 4 * 12 = 384 pixels.
    verticalScrollBar()->setValue(std::clamp(hour, 0, 23) * 4 * kSlot);
}

// The band has as many rows as the busiest day's all-day box count, at least one, plus 4 pixels;
// two items on a day give 40.
int DayPlanner::band_height() const {
    int rows = 1;
    for (int d = 0; d < days_; ++d) {
        int n = 0;
        for (const Box &b : boxes_)
            n += b.all_day && b.day == d;
        rows = std::max(rows, n);
    }
    return rows * kBandRow + 4;
}

int DayPlanner::grid_top() const {
    return kHeader + band_height();
}

int DayPlanner::column_left(int day) const {
    // Integer division spreads the leftover pixels across the columns; column_left(days_) is the
    // viewport's right edge.
    return kRuler + day * (viewport()->width() - kRuler) / days_;
}

int DayPlanner::column_width(int day) const {
    return column_left(day + 1) - column_left(day);
}

int DayPlanner::day_at(int x) const {
    for (int d = 0; d < days_; ++d)
        if (x < column_left(d + 1))
            return d;
    return days_ - 1;
}

int DayPlanner::slot_at(int y, bool boundary) const {
    const int content = y - grid_top() + verticalScrollBar()->value();
    // With boundary set, y snaps to the nearer slot edge and may return 96, the next midnight. A
    // content offset of 17 gives slot 1 either way, while 18 gives boundary 2.
    const int slot = boundary ? (content + kSlot / 2) / kSlot : content / kSlot;
    return std::clamp(slot, 0, boundary ? kSlotsPerDay : kSlotsPerDay - 1);
}

DateTime DayPlanner::slot_time(int abs_slot) const {
    const QDate day = first_.addDays(abs_slot / kSlotsPerDay);
    const int slot = abs_slot % kSlotsPerDay;
    // Slot 37 is 09:15 on its day.
    return date_time_of(day, slot / 4, slot % 4 * 15);
}

double DayPlanner::minutes_from_first(DateTime t) const {
    // The result is rounded to a thousandth of a minute so that exact quarter hours divide by 15
    // without floating-point drift.
    return std::round((t.days - date_time_of(first_).days) * kMinutesPerDay * 1000.0) / 1000.0;
}

void DayPlanner::relayout() {
    boxes_.clear();
    // All-day items: one row each in the band, on every shown day they cover.
    std::vector<int> rows(static_cast<std::size_t>(days_), 0);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const TimeItem &item = items_[static_cast<std::size_t>(i)];
        if (!all_day(item))
            continue;
        const double from = minutes_from_first(item.start);
        // Every all-day item gets at least one minute, so a zero-length item still lands on its
        // day.
        const double to = std::max(from + 1, minutes_from_first(item.end));
        for (int d = 0; d < days_; ++d) {
            if (to <= d * kMinutesPerDay || from >= (d + 1) * kMinutesPerDay)
                continue;
            // Rows are counted per day, so an item spanning several days can sit in a different
            // row on each day.
            const int row = rows[static_cast<std::size_t>(d)]++;
            boxes_.push_back(
                {i, d, true,
                 QRect(column_left(d) + 1, kHeader + 2 + row * kBandRow, column_width(d) - 2, kBandRow - 2)});
        }
    }
    // This matches grid_top() minus the scroll offset, taken from the row counts just made, so the
    // timed boxes land in scrolled viewport coordinates.
    const int top = kHeader + std::max(1, *std::max_element(rows.begin(), rows.end())) * kBandRow + 4 -
                    verticalScrollBar()->value();
    // Timed items: per day, side by side in lanes where they overlap.
    for (int d = 0; d < days_; ++d) {
        struct Seg {
            int index;
            double from, to;
            int lane;
        };
        std::vector<Seg> segs;
        const double day0 = d * kMinutesPerDay, day1 = day0 + kMinutesPerDay;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const TimeItem &item = items_[static_cast<std::size_t>(i)];
            if (all_day(item))
                continue;
            const double from = minutes_from_first(item.start);
            // Every timed item is given at least 15 minutes, so a short or zero-length item still
            // gets a visible box.
            const double to = std::max(from + 15, minutes_from_first(item.end));
            if (to <= day0 || from >= day1)
                continue;
            // The segment is clipped to this day and measured from the day's midnight.
            segs.push_back({i, std::max(from, day0) - day0, std::min(to, day1) - day0, 0});
        }
        std::stable_sort(segs.begin(), segs.end(),
                         [](const Seg &a, const Seg &b) { return a.from < b.from; });
        std::vector<double> lane_end;
        // Greedy lanes: each segment takes the first lane whose last end is no later than its
        // start, or opens a new lane. For 9-10, 9:30-10:30 and 10-11 this gives lanes 0, 1 and 0.
        for (Seg &s : segs) {
            auto free = std::find_if(lane_end.begin(), lane_end.end(), [&](double e) { return e <= s.from; });
            if (free == lane_end.end())
                free = lane_end.insert(lane_end.end(), 0.0);
            *free = s.to;
            s.lane = static_cast<int>(free - lane_end.begin());
        }
        const int lanes = std::max<int>(1, static_cast<int>(lane_end.size()));
        for (const Seg &s : segs) {
            // All of the day's boxes share the width by that day's total lane count, even where
            // they do not overlap.
            const int w = (column_width(d) - 6) / lanes;
            const int y0 = top + static_cast<int>(s.from / 15.0 * kSlot);
            // The bottom is rounded up so a box never ends above its end time.
            const int y1 = top + static_cast<int>(std::ceil(s.to / 15.0 * kSlot));
            boxes_.push_back({s.index, d, false, QRect(column_left(d) + 2 + s.lane * w, y0, w - 1, y1 - y0)});
        }
    }
    verticalScrollBar()->setPageStep(std::max(kSlot, viewport()->height() - grid_top()));
    // The scroll range is the full day's height minus the grid area visible below the band.
    verticalScrollBar()->setRange(0, std::max(0, kGrid - (viewport()->height() - grid_top())));
    viewport()->update();
}

void DayPlanner::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void DayPlanner::scrollContentsBy(int, int) {
    // The boxes hold scrolled coordinates, so a scroll rebuilds them instead of moving pixels.
    relayout();
}

int DayPlanner::item_at(QPoint pos) const {
    // Later boxes are drawn on top, so they are hit first.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        // Timed boxes scrolled up under the band are clipped from view, so they must not be hit
        // there either.
        if (!it->all_day && pos.y() < grid_top())
            continue;
        if (it->rect.contains(pos))
            return it->index;
    }
    return -1;
}

QRect DayPlanner::item_rect(int index) const {
    for (const Box &b : boxes_)
        if (b.index == index)
            return b.rect;
    return {};
}

QPoint DayPlanner::slot_centre(int day, int slot) const {
    return QPoint(column_left(day) + column_width(day) / 2,
                  grid_top() - verticalScrollBar()->value() + slot * kSlot + kSlot / 2);
}

QRect DayPlanner::all_day_rect(int day) const {
    return QRect(column_left(day), kHeader, column_width(day), band_height());
}

void DayPlanner::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const int w = viewport()->width(), h = viewport()->height();
    const int top = grid_top(), scroll = verticalScrollBar()->value();
    const QPalette &pal = palette();
    const int lo = has_range() ? std::min(anchor_, cursor_) : -1;
    // With no range, lo -1 and hi -2 make every slot test and the whole-day test false.
    const int hi = has_range() ? std::max(anchor_, cursor_) : -2;

    // The hours, with the selected range behind them.
    p.save();
    p.setClipRect(0, top, w, h - top);
    for (int d = 0; d < days_; ++d) {
        for (int s = 0; s < kSlotsPerDay; ++s) {
            const int abs = d * kSlotsPerDay + s;
            const int y = top - scroll + s * kSlot;
            // Only slots that reach into the visible grid are drawn.
            if (y + kSlot < top || y > h)
                continue;
            if (abs >= lo && abs <= hi)
                p.fillRect(column_left(d), y, column_width(d), kSlot, kRangeColour);
            p.setPen(s % 4 == 0 ? pal.color(QPalette::Mid) : pal.color(QPalette::Midlight));
            p.drawLine(column_left(d), y, column_left(d + 1), y);
        }
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(column_left(d), top, column_left(d), h);
    }
    // The ruler: the hour at each full hour, a tick every 15 minutes.
    p.fillRect(0, top, kRuler, h - top, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::ButtonText));
    for (int s = 0; s < kSlotsPerDay; ++s) {
        const int y = top - scroll + s * kSlot;
        if (y + kSlot < top || y > h)
            continue;
        p.drawLine(s % 4 == 0 ? 4 : kRuler - 8, y, kRuler - 1, y);
        if (s % 4 == 0)
            p.drawText(QRect(2, y + 1, kRuler - 6, kSlot * 2), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("%1:00").arg(s / 4, 2, 10, QLatin1Char('0')));
    }
    p.restore();

    // The day captions and the all-day band.
    const QLocale c_locale(QLocale::English, QLocale::UnitedStates);
    p.fillRect(0, 0, w, kHeader, pal.color(QPalette::Button));
    p.fillRect(0, kHeader, w, top - kHeader, pal.color(QPalette::Window));
    for (int d = 0; d < days_; ++d) {
        const QDate day = first_.addDays(d);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(QRect(column_left(d), 0, column_width(d), kHeader), Qt::AlignCenter,
                   c_locale.toString(day, QStringLiteral("ddd M/d/yyyy")));
        // A day's band is filled only when the range covers every one of that day's slots.
        const bool whole_day = lo <= d * kSlotsPerDay && hi >= (d + 1) * kSlotsPerDay - 1;
        if (whole_day)
            p.fillRect(all_day_rect(d), kRangeColour);
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(column_left(d), 0, column_left(d), top);
    }
    p.drawLine(0, top - 1, w, top - 1);

    // The items, drawn by the owner.
    for (const Box &b : boxes_) {
        p.save();
        // The clip keeps all-day boxes inside the band and timed boxes below it.
        p.setClipRect(b.all_day ? QRect(0, kHeader, w, top - kHeader) : QRect(0, top, w, h - top));
        const TimeItem &item = items_[static_cast<std::size_t>(b.index)];
        const bool selected = b.index == selected_;
        if (painter_) {
            painter_(p, b.rect, item, selected);
        } else {
            p.fillRect(b.rect, QColor(255, 255, 225));
            p.setPen(Qt::black);
            p.drawRect(b.rect.adjusted(0, 0, -1, -1));
            p.drawText(b.rect.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QString::fromLatin1(item.text));
        }
        if (selected) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 2));
            p.drawRect(b.rect.adjusted(1, 1, -1, -1));
        }
        p.restore();
    }
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(0, 0, w - 1, h - 1);
    }
}

void DayPlanner::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // The press day, slot and position are the origin for every later drag offset.
    press_pos_ = pos;
    press_day_ = day_at(pos.x());
    press_slot_ = slot_at(pos.y());
    drag_moved_ = false;
    const int hit = pos.x() >= kRuler ? item_at(pos) : -1;
    if (hit >= 0) {
        if (hit != selected_)
            select_item(hit);
        // A right press selects the item but starts no drag.
        if (event->button() != Qt::LeftButton)
            return;
        drag_before_ = items_[static_cast<std::size_t>(hit)];
        drag_ = Drag::move;
        for (const Box &b : boxes_) {
            if (b.index != hit || b.all_day || !b.rect.contains(pos))
                continue;
            // Presses within kEdge of the bottom resize the end; the bottom test comes first, so
            // it wins in a box too small to separate the two edges.
            if (pos.y() >= b.rect.bottom() - kEdge)
                drag_ = Drag::resize_end;
            else if (pos.y() <= b.rect.top() + kEdge)
                drag_ = Drag::resize_start;
        }
        return;
    }
    if (pos.x() < kRuler)
        return;
    const bool in_band = pos.y() >= kHeader && pos.y() < grid_top();
    if (pos.y() < kHeader)
        return;
    const int abs = press_day_ * kSlotsPerDay + press_slot_;
    if (event->button() == Qt::RightButton) {
        // A right click outside the range selects the slot (or day) under it.
        const bool inside =
            has_range() && abs >= std::min(anchor_, cursor_) && abs <= std::max(anchor_, cursor_);
        // A right press inside the current range, below the band, keeps that range.
        if (inside && !in_band)
            return;
    }
    selected_ = -1;
    if (in_band) {
        drag_ = Drag::days;
        set_range(press_day_ * kSlotsPerDay, (press_day_ + 1) * kSlotsPerDay - 1);
    } else {
        drag_ = Drag::range;
        set_range(abs, abs);
    }
    if (event->button() != Qt::LeftButton)
        drag_ = Drag::none;
}

void DayPlanner::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    // The viewport tracks the mouse, so moves arrive without a pressed button too.
    if (drag_ == Drag::none) {
        // The cursor tells where a press would resize.
        Qt::CursorShape shape = Qt::ArrowCursor;
        for (const Box &b : boxes_)
            if (!b.all_day && b.rect.contains(pos) && pos.y() >= grid_top() &&
                (pos.y() >= b.rect.bottom() - kEdge || pos.y() <= b.rect.top() + kEdge))
                shape = Qt::SizeVerCursor;
        viewport()->setCursor(shape);
        return;
    }
    drag_to(pos);
}

void DayPlanner::drag_to(QPoint pos) {
    const int day = day_at(pos.x());
    if (drag_ == Drag::range) {
        set_range(anchor_, day * kSlotsPerDay + slot_at(pos.y()));
        return;
    }
    if (drag_ == Drag::days) {
        const int from = std::min(press_day_, day), to = std::max(press_day_, day);
        set_range(from * kSlotsPerDay, (to + 1) * kSlotsPerDay - 1);
        return;
    }
    // Edits begin only after 3 pixels of travel, so a plain click does not nudge an item.
    if ((pos - press_pos_).manhattanLength() < 3 && !drag_moved_)
        return;
    drag_moved_ = true;
    TimeItem &item = items_[static_cast<std::size_t>(selected_)];
    // Offsets are measured from the copy taken at the press, not from the item already moved, so
    // they never accumulate.
    const TimeItem &before = drag_before_;
    if (drag_ == Drag::move) {
        qint64 minutes = static_cast<qint64>(day - press_day_) * 1440;
        if (!all_day(before))
            minutes += static_cast<qint64>(slot_at(pos.y()) - press_slot_) * 15;
        item.start = shifted(before.start, minutes);
        item.end = shifted(before.end, minutes);
    } else {
        // The edge snaps to the nearest slot boundary. An end at or before the start becomes start
        // plus 15 minutes, and a start at or after the end becomes end minus 15 minutes.
        const DateTime edge = slot_time(day * kSlotsPerDay + slot_at(pos.y(), true));
        if (drag_ == Drag::resize_end)
            item.end = edge.days > before.start.days ? edge : shifted(before.start, 15);
        else
            item.start = edge.days < before.end.days ? edge : shifted(before.end, -15);
    }
    relayout();
}

void DayPlanner::mouseReleaseEvent(QMouseEvent *event) {
    const Drag was = drag_;
    drag_ = Drag::none;
    if (event->button() != Qt::LeftButton)
        return;
    if ((was == Drag::move || was == Drag::resize_start || was == Drag::resize_end) && drag_moved_ &&
        selected_ >= 0) {
        const TimeItem after = items_[static_cast<std::size_t>(selected_)];
        // The signal fires only when the period really changed; items_ already holds the new
        // period.
        if (after.start.days != drag_before_.start.days || after.end.days != drag_before_.end.days)
            emit item_changed(selected_, drag_before_, after);
    }
}

void DayPlanner::mouseDoubleClickEvent(QMouseEvent *event) {
    const int hit = item_at(event->position().toPoint());
    if (hit >= 0)
        emit item_activated(hit);
}

void DayPlanner::ensure_slot_visible(int abs_slot) {
    // All days share one scroll position, so only the slot within its day matters.
    const int y = abs_slot % kSlotsPerDay * kSlot;
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height() - grid_top();
    if (y < bar->value())
        bar->setValue(y);
    else if (y + kSlot > bar->value() + page)
        bar->setValue(y + kSlot - page);
}

void DayPlanner::keyPressEvent(QKeyEvent *event) {
    int dslot = 0, dday = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        dslot = -1;
        break;
    case Qt::Key_Down:
        dslot = 1;
        break;
    case Qt::Key_Left:
        dday = -1;
        break;
    case Qt::Key_Right:
        dday = 1;
        break;
    default:
        event->ignore();
        return; // typing creates nothing
    }
    int cursor = cursor_;
    // The first arrow press with no range selects a starting slot without moving.
    if (!has_range()) {
        // Start from the selected item, else from the first visible slot.
        if (selected_ >= 0) {
            const double m = minutes_from_first(items_[static_cast<std::size_t>(selected_)].start);
            cursor = std::clamp(static_cast<int>(m / 15.0), 0, days_ * kSlotsPerDay - 1);
        } else {
            // This is the first visible slot of the first shown day.
            cursor = std::clamp(verticalScrollBar()->value() / kSlot, 0, kSlotsPerDay - 1);
        }
        dslot = dday = 0;
    }
    const int day = std::clamp(cursor / kSlotsPerDay + dday, 0, days_ - 1);
    const int slot = std::clamp(cursor % kSlotsPerDay + dslot, 0, kSlotsPerDay - 1);
    const int moved = day * kSlotsPerDay + slot;
    selected_ = -1;
    // Shift extends an existing range from its anchor; with no range it starts a new one.
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && has_range();
    set_range(extend ? anchor_ : moved, moved);
    ensure_slot_visible(moved);
}

bool DayPlanner::focusNextPrevChild(bool next) {
    if (boxes_.empty())
        return QAbstractScrollArea::focusNextPrevChild(next);
    // Items in the order they are shown; each item once.
    std::vector<int> order;
    for (const Box &b : boxes_)
        if (std::find(order.begin(), order.end(), b.index) == order.end())
            order.push_back(b.index);
    const auto at = std::find(order.begin(), order.end(), selected_);
    int pos = at == order.end() ? (next ? -1 : static_cast<int>(order.size()))
                                : static_cast<int>(at - order.begin());
    pos += next ? 1 : -1;
    if (pos < 0 || pos >= static_cast<int>(order.size())) {
        // Past the last (or before the first) item, focus moves on.
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    select_item(order[static_cast<std::size_t>(pos)]);
    return true;
}

} // namespace vv::qt
