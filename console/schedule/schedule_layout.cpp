/*
 * Runs the company schedule screen: a left panel of actions, a four-month calendar, a day planner
 * for the selected days, and an area under the planner that shows one event editor at a time. A
 * calendar selection flows through days_selected into the planner. refresh then reads each needed
 * month file once, fills the planner, and marks event days on the calendar. Each shown item is
 * paired in positions_ with its index in its month file. Edits, deletes and drags pass that index
 * and the item as shown to the schedule functions, which can report that the stored event changed
 * meanwhile. After every store the screen refreshes and reselects the event.
 */
#include "console/schedule/schedule_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/schedule/event_boxes.h"
#include "console/schedule/event_editors.h"
#include "console/status_bar.h"
#include "platform/io_error.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"
#include "platform/qt/qt_text.h"
#include "schedule/schedule_data.h"

namespace vv::console {
namespace {

// Caps how many calendar days are drawn as marked; once 200 are marked, refresh stops adding more.
constexpr int kMaxMarkedDays = 200;
constexpr const char* kCaption = "Company Schedule";

// Box fill colours: pale yellow for timed events, pale blue for all-day ones.
const QColor kTimedBox(255, 255, 225);
const QColor kAllDayBox(225, 240, 255);

// Finds an event again after a refresh, when its index in the view may have changed.
bool same_event(const TimeItem& a, const TimeItem& b) {
    return a.start == b.start && a.end == b.end && a.text == b.text && a.kind == b.kind;
}

// The message text starts with CR LF, like the other messages on this screen.
void report_io_error(const EInOutError& e) {
    show_message("\r\n" + std::string(e.what()), kCaption, kErrorPicture);
}

} // namespace

Tschedule_layout::Tschedule_layout(Tstatus_bar* status, QWidget* parent) : QWidget(parent), status_(status) {
    setObjectName(QStringLiteral("schedule_layout1"));
    setMinimumSize(860, 640);
    // One picture per event type, keyed by file name; paint_event looks them up by the name
    // event_box gives, and skips missing or empty ones.
    for (const char* type : {"meeting", "holiday", "other", "payday", "prelease", "party"}) {
        const std::string name = std::string("System_schedule_") + type + "_1.bmp";
        pictures_[name] = console_picture(name);
    }

    calendar_ = new qt::MonthCalendar(4, this);
    // The days a month file can hold an event of.
    calendar_->set_date_range(QDate(1899, 12, 30), QDate(9999, 12, 31));
    calendar_->setFixedWidth(210);
    // Fixed to the calendar's own preferred height, so the layout never stretches it.
    calendar_->setFixedHeight(calendar_->sizeHint().height());
    // Days in marked_, which refresh fills, are painted as marked.
    calendar_->set_day_painter([this](QPainter& p, const QRect& r, const qt::DayCell& c) {
        qt::MonthCalendar::paint_day(p, r, c, marked_.contains(c.date));
    });

    view_ = new qt::DayPlanner(this);
    view_->setMinimumHeight(380);
    // The planner puts items of kind kAllDayEvent in its all-day row.
    view_->set_all_day_test([](const TimeItem& item) { return item.kind == schedule::kAllDayEvent; });
    view_->set_item_painter([this](QPainter& p, const QRect& box, const TimeItem& item, bool selected) {
        paint_event(p, box, item, selected);
    });
    // Makes the view emit customContextMenuRequested, which opens menu_ below.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);

    // Actions: "Schedule" (timed, over the selected range), "Set Day As" (all-day), Edit, Delete.
    meeting_ = new_action("Meeting", "meeting", QKeySequence(Qt::CTRL | Qt::Key_M));
    other_timed_ = new_action("&Other", "otherTimed", QKeySequence(Qt::CTRL | Qt::Key_O));
    holiday_ = new_action("Holiday", "holiday", {});
    payday_ = new_action("Payday", "payday", {});
    release_ = new_action("Product Release", "productRelease", {});
    party_ = new_action("Staff Party", "staffParty", {});
    other_day_ = new_action("Other", "otherDay", QKeySequence(Qt::CTRL | Qt::Key_F));
    set_day_ = new_action("Set Day As", "setDayAs", QKeySequence(Qt::CTRL | Qt::Key_D));
    edit_ = new_action("Edit", "edit", QKeySequence(Qt::CTRL | Qt::Key_E));
    delete_ = new_action("Delete", "delete", QKeySequence(Qt::Key_Delete));
    // The Delete key belongs to the day view, so that it still deletes text in the editors.
    delete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // new_action attached the action to the whole screen. Moving it to the view limits the
    // shortcut to when the view or one of its children has focus.
    removeAction(delete_);
    view_->addAction(delete_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("scheduleMenu"));
    schedule_menu_ = menu_->addMenu(QStringLiteral("Schedule"));
    schedule_menu_->addActions({meeting_, other_timed_});
    set_day_menu_ = menu_->addMenu(QStringLiteral("Set Day As"));
    set_day_menu_->addActions({holiday_, payday_, release_, party_, other_day_});
    menu_->addActions({edit_, delete_});

    // The "other" editor serves both menus; the all_day flag passed here records which menu opened
    // it.
    connect(meeting_, &QAction::triggered, this, [this] { open_for_add("meeting", false); });
    connect(other_timed_, &QAction::triggered, this, [this] { open_for_add("other", false); });
    connect(holiday_, &QAction::triggered, this, [this] { open_for_add("holiday", true); });
    connect(payday_, &QAction::triggered, this, [this] { open_for_add("payday", true); });
    connect(release_, &QAction::triggered, this, [this] { open_for_add("prelease", true); });
    connect(party_, &QAction::triggered, this, [this] { open_for_add("party", true); });
    connect(other_day_, &QAction::triggered, this, [this] { open_for_add("other", true); });
    // Ctrl+D opens the all-day submenu at the centre of the view.
    connect(set_day_, &QAction::triggered, this,
            [this] { set_day_menu_->popup(view_->mapToGlobal(view_->rect().center())); });
    connect(edit_, &QAction::triggered, this, &Tschedule_layout::edit_selected);
    connect(delete_, &QAction::triggered, this, &Tschedule_layout::delete_selected);
    // For a scroll area, the requested position is in viewport coordinates, so it is mapped from
    // the viewport.
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { menu_->popup(view_->viewport()->mapToGlobal(pos)); });
    connect(view_, &qt::DayPlanner::selection_changed, this, &Tschedule_layout::update_actions);
    connect(view_, &qt::DayPlanner::item_changed, this, &Tschedule_layout::item_changed);
    connect(view_, &qt::DayPlanner::item_activated, this, [this] { edit_selected(); });
    connect(calendar_, &qt::MonthCalendar::selection_changed, this, &Tschedule_layout::days_selected);
    // Paging the calendar must recompute the marked days for the newly shown months.
    connect(calendar_, &qt::MonthCalendar::months_changed, this, &Tschedule_layout::refresh);

    // The six editors, one at a time in the area below the day view.
    editor_area_ = new QWidget(this);
    editor_area_->setObjectName(QStringLiteral("editorArea"));
    auto* area_layout = new QVBoxLayout(editor_area_);
    area_layout->setContentsMargins(0, 0, 0, 0);
    std::vector<schedule::StandardHoliday> holidays;
    // If the standard holidays can't be read, the error is shown and the editors get an empty
    // list.
    try {
        holidays = schedule::load_standard_holidays(Base::Console);
    } catch (const EInOutError& e) {
        report_io_error(e);
    }
    // editors_ follows the order of editor_shapes(), and editor() returns the first editor whose
    // type matches.
    for (const EditorShape& shape : editor_shapes()) {
        auto* editor = new EventEditor(shape, holidays, editor_area_);
        area_layout->addWidget(editor, 0, Qt::AlignLeft | Qt::AlignTop);
        editors_.push_back(editor);
        // The editor is captured so editor_accepted knows which one, and so whether it is adding
        // or editing.
        connect(editor, &EventEditor::accepted, this,
                [this, editor](const std::string& text) { editor_accepted(editor, text); });
        // Cancelling only hides the area; the editor keeps its contents until it is next opened.
        connect(editor, &EventEditor::cancelled, this, [this] { editor_area_->hide(); });
    }
    editor_area_->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(view_, 1);
    right->addWidget(editor_area_);
    auto* left = new QVBoxLayout;
    left->addWidget(calendar_);
    left->addStretch(1);
    auto* row = new QHBoxLayout(this);
    row->addWidget(build_panel());
    row->addLayout(left);
    row->addLayout(right, 1);

    // Starts on today as a one-day selection scrolled to 8 o'clock. days_selected is called
    // directly so the view and marks are filled from the start.
    const QDate today = QDate::currentDate();
    calendar_->show_months_from(today);
    calendar_->select(today, 1);
    view_->scroll_to_hour(8);
    days_selected();
}

QAction* Tschedule_layout::new_action(const char* text, const char* name, QKeySequence keys) {
    auto* a = new QAction(QString::fromLatin1(text), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    // Window-wide shortcuts; the Delete action is narrowed to the view afterwards.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a); // active while the screen is shown
    return a;
}

QWidget* Tschedule_layout::build_panel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("actionPanel"));
    panel->setFixedWidth(130);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    const auto heading = [&](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), panel);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        col->addWidget(l);
    };
    const auto button = [&](QAction* a, const char* group) {
        auto* b = new QToolButton(panel);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The accessible name drops the mnemonic, so "&Other" becomes "Other". The group
        // description tells the two "Other" buttons apart.
        b->setAccessibleName(a->text().remove(QLatin1Char('&')));
        if (group)
            b->setAccessibleDescription(QString::fromLatin1(group));
        col->addWidget(b);
    };
    heading("Schedule");
    button(meeting_, "Schedule");
    button(other_timed_, "Schedule");
    heading("Set Day As");
    for (QAction* a : {holiday_, payday_, release_, party_, other_day_})
        button(a, "Set Day As");
    col->addSpacing(10);
    button(edit_, nullptr);
    button(delete_, nullptr);
    col->addStretch(1);
    return panel;
}

// Returns nullptr when no editor writes the given type.
EventEditor* Tschedule_layout::editor(const std::string& type) const {
    for (EventEditor* e : editors_)
        if (type == e->type())
            return e;
    return nullptr;
}

// Returns nullptr when the area is hidden or every editor in it is hidden.
EventEditor* Tschedule_layout::open_editor() const {
    if (editor_area_->isHidden())
        return nullptr;
    for (EventEditor* e : editors_)
        if (!e->isHidden())
            return e;
    return nullptr;
}

void Tschedule_layout::status_information(const std::string& text) {
    if (status_)
        status_->set_information_message(text);
}

// On success, any earlier report for this file is forgotten, so a later failure is reported again.
// On failure, insert(...).second is true only the first time, so each failing path is reported
// once. The month is then treated as empty.
std::vector<TimeItem> Tschedule_layout::month_items(int year, int month) {
    const std::string path = schedule::month_file_path(Base::Console, year, month);
    try {
        std::vector<TimeItem> items = schedule::load_month(Base::Console, year, month);
        reported_.erase(path);
        return items;
    } catch (const EInOutError& e) {
        if (reported_.insert(path).second) {
            report_io_error(e);
            if (status_)
                status_->set_error_message(e.what());
        }
        return {};
    }
}

void Tschedule_layout::days_selected() {
    // The view shows selected_count days starting from the first selected day.
    shown_date_ = calendar_->selected_first();
    view_->show_days(shown_date_, calendar_->selected_count());
    refresh();
}

void Tschedule_layout::refresh() {
    // Each month file is read once: the shown days' months (one or two) and
    // the four months of the calendar.
    std::map<std::pair<int, int>, std::vector<TimeItem>> months;
    // Caches each month's items by (year, month). std::map keeps references to existing entries
    // valid when new ones are added, so the references returned here stay usable.
    const auto items_of = [&](QDate d) -> const std::vector<TimeItem>& {
        const std::pair<int, int> key{d.year(), d.month()};
        auto it = months.find(key);
        if (it == months.end())
            it = months.emplace(key, month_items(d.year(), d.month())).first;
        return it->second;
    };
    std::vector<TimeItem> shown;
    // positions_[k] is the index, within its month file, of view item k. Every item of each
    // touched month is passed on, not only those on the shown days.
    positions_.clear();
    const QDate first = view_->first_day(), last = first.addDays(view_->day_count() - 1);
    // For shown days Jan 30 to Feb 2, m takes Jan 1 and then Feb 1; Mar 1 lies past the last day,
    // so the loop stops.
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1)) {
        const auto& items = items_of(m);
        for (std::size_t i = 0; i < items.size(); ++i) {
            shown.push_back(items[i]);
            positions_.push_back(i);
        }
    }
    view_->set_items(std::move(shown));

    marked_.clear();
    // Walks the calendar's months in order, both loops stopping at the cap.
    for (int i = 0; i < calendar_->month_count() && marked_.size() < kMaxMarkedDays; ++i) {
        const QDate m = calendar_->first_month().addMonths(i);
        for (int day : schedule::event_days(items_of(m), m.year(), m.month())) {
            if (marked_.size() >= kMaxMarkedDays)
                break;
            marked_.insert(QDate(m.year(), m.month(), day));
        }
    }
    calendar_->update();
    // The items were just replaced, so the actions are brought back in line with the view's
    // selection.
    update_actions();
}

void Tschedule_layout::update_actions() {
    // A selected item counts only when no range is selected, so adding and editing are never
    // enabled together.
    const bool range = view_->has_range();
    const bool item = !range && view_->selected_item() >= 0;
    for (QAction* a : {meeting_, other_timed_, holiday_, payday_, release_, party_, other_day_, set_day_})
        a->setEnabled(range);
    schedule_menu_->menuAction()->setEnabled(range);
    set_day_menu_->menuAction()->setEnabled(range);
    edit_->setEnabled(item);
    delete_->setEnabled(item);
}

void Tschedule_layout::open_for_add(const std::string& type, bool all_day) {
    // Without a selected range there is nothing to add to.
    if (!view_->has_range())
        return;
    // The range is kept now because the event is stored only when the editor is accepted, after
    // the selection may have moved on.
    editor_range_ = view_->selected_range();
    for (EventEditor* e : editors_)
        e->hide();
    editor(type)->open_for_add(qt::date_of(editor_range_.first), all_day);
    editor_area_->show();
}

void Tschedule_layout::edit_selected() {
    const int index = view_->selected_item();
    if (index < 0) {
        show_message("Select item to edit", kCaption, kInfoPicture);
        return;
    }
    // Copies the item and its file index, because refresh replaces the view's items before the
    // editor is accepted.
    edited_ = view_->items()[static_cast<std::size_t>(index)];
    edited_position_ = positions_[static_cast<std::size_t>(index)];
    // The editor is chosen by the type read from the event's text.
    EventEditor* e = editor(schedule::event_type(edited_.text));
    if (!e) {
        // A type none of the editors writes (say, "Meeting" typed elsewhere): left as it is.
        if (status_)
            status_->set_alert_message("This event's type has no editor; it can be moved or deleted.");
        return;
    }
    for (EventEditor* other : editors_)
        other->hide();
    e->open_for_edit(qt::date_of(edited_.start), edited_.text);
    editor_area_->show();
}

void Tschedule_layout::editor_accepted(EventEditor* editor, const std::string& text) {
    editor_area_->hide();
    try {
        // Editing replaces the stored event only if it still matches edited_. Any result other
        // than done is reported as changed elsewhere.
        if (editor->edit_mode()) {
            TimeItem changed = edited_;
            changed.text = text;
            const auto result = schedule::replace_event(Base::Console, edited_position_, edited_, changed);
            refresh();
            if (result == schedule::EventChange::done)
                select_event(changed);
            else
                report_gone();
            return;
        }
        // The range saved by open_for_add, not the view's current selection.
        const auto [start, end] = editor_range_;
        if (!schedule::valid_event_range(start, end) || start == end)
            return; // an impossible range adds nothing
        // all_day was set by open_for_add from the menu that opened the editor.
        const std::uint8_t kind = editor->all_day() ? schedule::kAllDayEvent : schedule::kTimedEvent;
        schedule::append_event(Base::Console, text, kind, start, end);
        refresh();
        // Rebuilt with the same start, end, text and kind, so same_event can find the new event
        // after the refresh.
        TimeItem added;
        added.text = text;
        added.start = start;
        added.end = end;
        added.kind = kind;
        select_event(added);
    } catch (const EInOutError& e) {
        report_io_error(e);
        // Refreshing after a failure brings the view back in line with the files.
        refresh();
    }
}

void Tschedule_layout::delete_selected() {
    const int index = view_->selected_item();
    if (index < 0)
        return;
    // Copied before the confirmation dialog, so the values don't depend on the view's items
    // afterwards.
    const TimeItem shown = view_->items()[static_cast<std::size_t>(index)];
    const std::size_t position = positions_[static_cast<std::size_t>(index)];
    if (!confirm("\r\nAre you sure you want to delete the selected booking?", "Delete Booking?",
                 image_path("System_message_deletebooking.bmp")))
        return;
    try {
        // The shown item lets delete_event check that the event at that index is still the same
        // one.
        const auto result = schedule::delete_event(Base::Console, position, shown);
        refresh();
        if (result == schedule::EventChange::gone) {
            report_gone();
            return;
        }
        status_information("Booking Deleted.");
    } catch (const EInOutError& e) {
        report_io_error(e);
        refresh();
    }
}

// Called when the view reports a change to an item, with the item before and after. done reselects
// the changed item, gone shows the message, and any other result only refreshes.
void Tschedule_layout::item_changed(int index, const TimeItem& before, const TimeItem& after) {
    try {
        const auto result = schedule::replace_event(
            Base::Console, positions_.at(static_cast<std::size_t>(index)), before, after);
        refresh();
        if (result == schedule::EventChange::done) {
            select_event(after);
        } else if (result == schedule::EventChange::gone) {
            report_gone();
        }
    } catch (const EInOutError& e) {
        report_io_error(e);
        refresh();
    }
}

void Tschedule_layout::select_event(const TimeItem& item) {
    const auto& items = view_->items();
    // Searches from the end, so among identical events the last one in the view is selected.
    for (std::size_t i = items.size(); i-- > 0;)
        if (same_event(items[i], item))
            return view_->select_item(static_cast<int>(i));
}

void Tschedule_layout::report_gone() {
    show_message(
        "\r\nThis event was changed or deleted elsewhere in the meantime; the change was not stored.",
        kCaption, kAlertPicture);
}

void Tschedule_layout::paint_event(QPainter& p, const QRect& box, const TimeItem& item, bool) const {
    // event_box supplies the picture name, the heading and the body lines for the event's text.
    const EventBox shape = event_box(item.text);
    p.fillRect(box, item.kind == schedule::kAllDayEvent ? kAllDayBox : kTimedBox);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inner = box.adjusted(3, 1, -3, -1);
    int x = inner.left();
    const auto pic = pictures_.find(shape.picture);
    if (pic != pictures_.end() && !pic->second.isNull()) {
        // The icon is 16 pixels, or smaller in boxes shorter than that.
        const int side = std::min(16, inner.height());
        p.drawPixmap(QRect(x, inner.top(), side, side), pic->second);
        x += side + 3;
    }
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const int line_height = p.fontMetrics().height();
    p.drawText(QRect(x, inner.top(), inner.right() - x, line_height), Qt::AlignLeft | Qt::AlignVCenter,
               cut_to_width(qt::to_qstring(shape.heading), p.fontMetrics(), inner.right() - x));
    bold.setBold(false);
    p.setFont(bold);
    // Body lines start below the heading or the icon, whichever is taller.
    int y = inner.top() + std::max(line_height, 16);
    for (const std::string& line : shape.lines) {
        if (y + line_height > inner.bottom() + 1)
            break;
        p.drawText(QRect(inner.left(), y, inner.width(), line_height), Qt::AlignLeft | Qt::AlignVCenter,
                   cut_to_width(qt::to_qstring(line), p.fontMetrics(), inner.width()));
        y += line_height;
    }
}

} // namespace vv::console
