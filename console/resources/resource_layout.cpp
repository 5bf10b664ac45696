/*
 * Builds the bookings screen: a menu strip above, the calendar and day planner in one widget, and
 * a stacked page holding the manage panel and the booking form, shown in the calendar's and
 * planner's place. Actions, shortcuts and the strip's signals lead to book, edit, delete and
 * manage. A change of resource, calendar selection or shown months leads to reload(). reload()
 * reads the chosen resource's month booking files and fills the planner's items, shown_ in the
 * same order, and the set of marked days the calendar's painter reads. Every change made through
 * the store is followed by another reload().
 */
#include "console/resources/resource_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/resources/resource_manager.h"
#include "console/resources/resource_menu.h"
#include "console/resources/resource_parts.h"
#include "console/resources/resource_signout.h"
#include "console/status_bar.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

using resources::BookingChange;
using resources::ShownBooking;

// Caption of this screen's messages and file error reports.
const char* const kCaption = "Resource Bookings";

// A booking's box: white, a five-pixel bar on the left (blue when selected),
// the person it is signed out under in bold in a 15-pixel band, a line under
// it when the box is at least 50 pixels high, and the notes in grey below,
// line by line as far as the box reaches.
void paint_booking(QPainter& p, const QRect& box, const TimeItem& item, bool selected) {
    const QColor frame = selected ? QColor(Qt::blue) : QColor(Qt::black);
    p.fillRect(box, Qt::white);
    p.setPen(frame);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(box.left(), box.top(), 5, box.height()), frame);
    // Only bookings tagged as type resource1 get text; any other item keeps just its frame and
    // bar.
    if (tagged_value("type", item.text) != "resource1")
        return;

    // The 8-pixel left inset keeps the text clear of the 5-pixel bar.
    const QRect text_area = box.adjusted(8, 1, -3, -1);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QRect band(text_area.left(), text_area.top(), text_area.width(), 15);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(qt::to_qstring(resources::booking_name(item.text)), Qt::ElideRight,
                                          band.width()));
    if (box.height() >= 50)
        p.drawLine(text_area.left(), band.bottom() + 1, text_area.right(), band.bottom() + 1);

    QFont plain = bold;
    plain.setBold(false);
    p.setFont(plain);
    p.setPen(Qt::gray);
    // Notes start 3 pixels under the band, and a line is drawn only if it fits fully. For example,
    // in a box 60 pixels high with a line height of 16, notes start 18 pixels below the top and
    // two lines fit; a third would end at 66, past the limit of 59.
    const int line = p.fontMetrics().height();
    int y = band.bottom() + 3;
    for (const QString& text : text_to_memo(resources::booking_notes(item.text)).split(QLatin1Char('\n'))) {
        if (y + line > text_area.bottom() + 1)
            break;
        p.drawText(QRect(text_area.left(), y, text_area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, text_area.width()));
        y += line;
    }
}

// The first day of a month, used as the month's key so that months can be compared and kept
// without duplicates in reload().
QDate month_of(QDate day) {
    return QDate(day.year(), day.month(), 1);
}

// The action belongs to the owner and is added to it, so its shortcut works whenever focus is in
// the owner or any of its children.
QAction* action(const char* caption, QKeySequence keys, QWidget* owner) {
    auto* a = new QAction(QString::fromLatin1(caption), owner);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(a);
    return a;
}

} // namespace

Tresource_layout::Tresource_layout(Tstatus_bar* status_bar, QWidget* parent)
    : QWidget(parent), status_bar_(status_bar) {
    setObjectName(QStringLiteral("resource_layout1"));
    setMinimumSize(640, 460);
    // The widgets created here without a parent are given one when the layouts below take them.
    menu_ = new Tresource_menu;

    bookings_ = new QWidget;
    calendar_ = new qt::MonthCalendar(4);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setAccessibleName(QStringLiteral("Calendar"));
    // The painter reads marked_ at paint time, so reload() fills marked_ before it asks the
    // calendar to repaint.
    calendar_->set_day_painter([this](QPainter& p, const QRect& r, const qt::DayCell& c) {
        qt::MonthCalendar::paint_day(p, r, c, marked_.contains(c.date));
    });
    planner_ = new qt::DayPlanner;
    planner_->setObjectName(QStringLiteral("planner"));
    planner_->setAccessibleName(QStringLiteral("Bookings"));
    planner_->set_item_painter(paint_booking);
    auto* row = new QHBoxLayout(bookings_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(calendar_);
    row->addWidget(planner_, 1);

    pages_ = new QStackedWidget;
    manager_ = new Tresource_manager(status_bar_);
    signout_ = new Tresource_signout;
    pages_->addWidget(manager_);
    pages_->addWidget(signout_);
    // At first only the calendar and planner are visible. show_page() and show_bookings() switch
    // between the two areas.
    pages_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(menu_);
    column->addWidget(bookings_, 1);
    column->addWidget(pages_, 1);

    // The planner's menu; the shortcuts work anywhere on this screen.
    book_action_ = action("Book Resource", QKeySequence(Qt::CTRL | Qt::Key_B), this);
    manage_action_ = action("Manage Resources", QKeySequence(Qt::CTRL | Qt::Key_M), this);
    edit_action_ = action("Edit", QKeySequence(Qt::CTRL | Qt::Key_E), this);
    delete_action_ = action("Delete", QKeySequence(Qt::CTRL | Qt::Key_X), this);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    planner_->addActions({book_action_, manage_action_, separator, edit_action_, delete_action_});
    // The planner's right-click menu is built from the actions added to it just above.
    planner_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The Delete key works as a second shortcut beside Ctrl+X, but only while focus is in the
    // planner.
    auto* delete_key = new QShortcut(QKeySequence(Qt::Key_Delete), planner_, nullptr, nullptr,
                                     Qt::WidgetWithChildrenShortcut);

    connect(book_action_, &QAction::triggered, this, &Tresource_layout::book);
    connect(manage_action_, &QAction::triggered, this, &Tresource_layout::manage);
    connect(edit_action_, &QAction::triggered, this, &Tresource_layout::edit_selected);
    connect(delete_action_, &QAction::triggered, this, &Tresource_layout::delete_selected);
    connect(delete_key, &QShortcut::activated, this, &Tresource_layout::delete_selected);
    connect(menu_, &Tresource_menu::book_clicked, this, &Tresource_layout::book);
    connect(menu_, &Tresource_menu::manage_clicked, this, &Tresource_layout::manage);
    connect(menu_, &Tresource_menu::edit_clicked, this, &Tresource_layout::edit_selected);
    connect(menu_, &Tresource_menu::delete_clicked, this, &Tresource_layout::delete_selected);
    connect(menu_, &Tresource_menu::resource_chosen, this, [this](const std::string& name) {
        // resource_ must be set before reload(), which reads the files of this resource.
        resource_ = name;
        planner_->set_items({});
        reload();
    });
    connect(calendar_, &qt::MonthCalendar::selection_changed, this, &Tresource_layout::reload);
    connect(calendar_, &qt::MonthCalendar::months_changed, this, &Tresource_layout::reload);
    connect(planner_, &qt::DayPlanner::selection_changed, this, &Tresource_layout::update_actions);
    // Only the item's new start and end are passed on; item_moved() looks up which stored booking
    // the index stands for.
    connect(planner_, &qt::DayPlanner::item_changed, this,
            [this](int index, const TimeItem&, const TimeItem& after) { item_moved(index, after); });
    connect(planner_, &qt::DayPlanner::item_activated, this, &Tresource_layout::edit_selected);
    connect(signout_, &Tresource_signout::accepted, this, &Tresource_layout::form_accepted);
    connect(signout_, &Tresource_signout::cancelled, this, [this] {
        // A cancelled form is cleared, so the next booking opens empty.
        signout_->clear();
        show_bookings();
    });
    connect(manager_, &Tresource_manager::view_booking, this, [this](const std::string& name) {
        // Viewing a resource's bookings from the manage panel chooses that resource in the picker,
        // which reloads the planner for it.
        refresh_picker(name);
        show_bookings();
    });
    connect(manager_, &Tresource_manager::done, this, [this] {
        refresh_picker();
        show_bookings();
    });

    // Five days from yesterday.
    calendar_->select(QDate::currentDate().addDays(-1), 5);
}

void Tresource_layout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) {
        reload(); // the site may have booked meanwhile
        return;
    }
    opened_ = true;
    // Scrolling to eight o'clock happens only on the first showing, so later showings keep the
    // user's scroll position.
    planner_->scroll_to_hour(8);
    refresh_picker();
}

void Tresource_layout::refresh_picker(const std::string& name) {
    std::vector<resources::Resource> list;
    try {
        list = resource_store().list_resources();
        if (resource_store().list_torn())
            show_message(
                "\r\nThe resource list ends with an incomplete record, which is left out. The next change "
                "of the list drops it.",
                "Manage Resources", kAlertPicture);
    } catch (const std::exception& e) {
        // After a read error the list is empty, so the picker is emptied and no resource can be
        // chosen below.
        report_file_error(e, "Manage Resources");
    }
    menu_->fill(list);
    // A successful choose() leads to reload() through resource_chosen. Only when neither the given
    // name nor the first resource can be chosen is resource_ cleared and the view read again here,
    // which empties the planner.
    if (menu_->choose(name) || (!list.empty() && menu_->choose(list.front().name)))
        return;
    resource_.clear();
    reload();
}

void Tresource_layout::reload() {
    shown_.clear();
    marked_.clear();
    std::vector<TimeItem> items;
    const QDate first = calendar_->selected_first();
    // The last selected day; with a count of 5 starting on the 30th of a month, this is the 3rd of
    // the next month.
    const QDate last = first.addDays(calendar_->selected_count() - 1);
    if (!resource_.empty()) {
        // The planner's months, then the months whose bookings can reach the
        // calendar's days (a booking lives in the file of its start month).
        std::vector<QDate> months = {month_of(first)};
        if (month_of(last) != months.front())
            months.push_back(month_of(last));
        const std::size_t planner_months = months.size();
        // The loop adds the month before the calendar's first month, then each shown month,
        // skipping months already listed. For example, a selection from Jan 30 to Feb 3 gives Jan
        // and Feb (two planner months). A calendar starting at Feb with a count of 4 then adds
        // Mar, Apr and May, since Jan and Feb are already listed.
        for (int i = -1; i < calendar_->month_count(); ++i) {
            const QDate m = calendar_->first_month().addMonths(i);
            if (std::find(months.begin(), months.end(), m) == months.end())
                months.push_back(m);
        }
        const QDate shown_first = calendar_->first_shown_day(), shown_last = calendar_->last_shown_day();
        const auto& store = resource_store();
        for (std::size_t k = 0; k < months.size(); ++k) {
            const int year = months[k].year(), month = months[k].month();
            const std::string path = store.booking_file_path(resource_, year, month);
            std::vector<TimeItem> file;
            try {
                file = store.load_bookings(path);
                // A file that reads again is dropped from unreadable_, so a later failure of it is
                // reported afresh.
                unreadable_.erase(path);
            } catch (const std::exception& e) {
                // Reported once where its bookings would be shown; it marks no days.
                if (k < planner_months && unreadable_.insert(path).second)
                    report_file_error(e, kCaption);
                continue;
            }
            for (std::size_t i = 0; i < file.size(); ++i) {
                const TimeItem& item = file[i];
                // Bookings with an implausible period neither mark days nor appear in the planner.
                if (!resources::plausible_period(item))
                    continue;
                // A booking lies on day d when it starts before d ends and ends after d starts.
                const QDate from = std::max(qt::date_of(item.start), shown_first);
                // Clamping to the calendar's shown days keeps the day loop short for long
                // bookings.
                const QDate to = std::min(qt::date_of(item.end), shown_last);
                for (QDate d = from; d <= to; d = d.addDays(1))
                    if (item.start.days < qt::date_time_of(d.addDays(1)).days &&
                        item.end.days > qt::date_time_of(d).days)
                        marked_.insert(d);
                if (k < planner_months) {
                    // Each entry records the item, its index in its file and the file's year and
                    // month, so the store can find the record later. It is pushed in step with
                    // items, so planner index n always means shown_[n].
                    shown_.push_back(ShownBooking{item, i, year, month});
                    items.push_back(item);
                }
            }
        }
    }
    planner_->set_items(std::move(items));
    planner_->show_days(first, calendar_->selected_count());
    // Repaints the calendar with the new marked_, since the day painter reads it at paint time.
    calendar_->update();
    // The actions are brought up to date because the planner's items and selection may have
    // changed.
    update_actions();
}

const ShownBooking* Tresource_layout::shown(int index) const {
    // Gives null for any negative index, such as when no item is selected, and for an index past
    // the end.
    return index >= 0 && static_cast<std::size_t>(index) < shown_.size()
               ? &shown_[static_cast<std::size_t>(index)]
               : nullptr;
}

void Tresource_layout::update_actions() {
    const bool viewing = !bookings_->isHidden();
    const auto [start, end] = planner_->selected_range();
    // Booking needs the bookings area visible, a chosen resource and a selected range of non-zero
    // length.
    const bool can_book = viewing && !resource_.empty() && planner_->has_range() && !(start == end);
    const bool selected = viewing && shown(planner_->selected_item()) != nullptr;
    menu_->enable_actions(can_book, selected);
    book_action_->setEnabled(can_book);
    edit_action_->setEnabled(selected);
    delete_action_->setEnabled(selected);
}

void Tresource_layout::show_page(int page) {
    // Hiding the bookings area makes update_actions() turn off every booking action while a page
    // is open.
    bookings_->hide();
    pages_->setCurrentIndex(page);
    pages_->show();
    update_actions();
}

void Tresource_layout::show_bookings() {
    pages_->hide();
    bookings_->show();
    update_actions();
}

void Tresource_layout::manage() {
    // The list is read again first, so the panel opens current and on its list page.
    manager_->refresh();
    show_page(0);
}

void Tresource_layout::book() {
    const auto [start, end] = planner_->selected_range();
    // Repeats the can_book test, because the strip's signal and the action both reach this method.
    if (resource_.empty() || !planner_->has_range() || start == end)
        return;
    // editing_ false makes form_accepted() add a new booking rather than change one.
    editing_ = false;
    signout_->clear();
    signout_->open(start, end);
    show_page(1);
}

void Tresource_layout::edit_selected() {
    const ShownBooking* b = shown(planner_->selected_item());
    if (!b) {
        show_message("Select item to edit", kCaption, kInfoPicture);
        return;
    }
    // Items not tagged as type resource1 cannot be edited and are passed over silently.
    if (tagged_value("type", b->item.text) != "resource1")
        return;
    editing_ = true;
    // A copy is kept because shown_ is rebuilt by any reload() before the form is accepted.
    edit_target_ = *b;
    signout_->open(b->item.start, b->item.end, resources::booking_name(b->item.text),
                   resources::booking_notes(b->item.text));
    show_page(1);
}

void Tresource_layout::form_accepted() {
    const auto& store = resource_store();
    const std::string name = signout_->signed_out_under(), notes = signout_->notes();
    try {
        if (editing_) {
            if (store.change_booking_text(resource_, edit_target_, resources::booking_text(name, notes)) ==
                BookingChange::Gone) {
                show_bookings();
                booking_gone();
                return;
            }
        } else if (store.add_booking_if_free(resource_, name, notes, signout_->start(), signout_->end()) ==
                   resources::BookingOutcome::Conflict) {
            // On a conflict the form stays open with the user's entries, so the period can be
            // changed and accepted again.
            show_message(kConflictText, kConflictCaption, image_path("System_message_bookingconflict.bmp"));
            return;
        }
    } catch (const std::exception& e) {
        report_file_error(e, kCaption);
        // After a file error the form also stays open and unchanged.
        return;
    }
    signout_->clear();
    show_bookings();
    reload();
}

void Tresource_layout::delete_selected() {
    const ShownBooking* selected = shown(planner_->selected_item());
    if (!selected)
        return;
    // The copy keeps the booking's details valid even if shown_ is rebuilt before remove_booking()
    // runs.
    const ShownBooking b = *selected;
    if (!confirm("\n\rAre you sure you want to delete the selected booking?", "Delete Booking?",
                 image_path("System_message_deletebooking.bmp")))
        return;
    try {
        if (resource_store().remove_booking(resource_, b) == BookingChange::Gone) {
            booking_gone();
            return;
        }
    } catch (const std::exception& e) {
        report_file_error(e, kCaption);
        return;
    }
    reload();
    // The status bar is optional; a null status bar skips the message.
    if (status_bar_)
        status_bar_->set_information_message("Booking Deleted.");
}

void Tresource_layout::item_moved(int index, const TimeItem& after) {
    const ShownBooking* moved = shown(index);
    if (!moved)
        return;
    const ShownBooking b = *moved;
    // Done is the default, so after a file error only the report is shown before the view is read
    // again.
    BookingChange outcome = BookingChange::Done;
    try {
        outcome = resource_store().move_booking_if_free(resource_, b, after.start, after.end);
    } catch (const std::exception& e) {
        report_file_error(e, kCaption);
    }
    // The view is read again in every case: a refused move goes back.
    reload();
    if (outcome == BookingChange::Conflict)
        show_message(kConflictText, kConflictCaption, image_path("System_message_bookingconflict.bmp"));
    else if (outcome == BookingChange::Gone)
        booking_gone();
}

void Tresource_layout::booking_gone() {
    // The view is read again before the message, so it already shows the stored bookings behind
    // the message.
    reload();
    show_message(
        "\r\nThe booking was changed or removed elsewhere in the meantime. The bookings are shown as they "
        "are stored now.",
        kCaption, kAlertPicture);
}

} // namespace vv::console
