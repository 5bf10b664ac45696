// The schedule screens as the administrator meets them: the real screens
// offscreen in a temporary install root, driven with mouse and keys; the
// month files checked on disk, and the real vorbel.exe writing and reading
// the same files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

#include "console/message_windows.h"
#include "console/schedule/event_editors.h"
#include "console/schedule/schedule_config.h"
#include "console/schedule/schedule_layout.h"
#include "console/status_bar.h"
#include "console/tests/accessible_names.h"
#include "console/tests/modal_windows.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "foundation/time_items.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"
#include "platform/qt/tests/mouse_drag.h"
#include "schedule/tests/event_items.h"
#include "console/tests/console_root.h"
#include "testsupport/testsupport.h"

using namespace vv;
using namespace vv::console;
using vv::test::answer_next_message;
using vv::qt::date_time_of;
using vv::qt::test::drag;
using vv::test::item;
using vv::test::tagged;

namespace {

// The day most tests open the screen on; its events live in the 2003 month-3 file that month()
// reads back.
const QDate kMarch7(2003, 3, 7);

// Finds the panel's tool button that carries `action`, so a click reaches the action through the
// panel as a user's would; returns null when no button carries it.
QToolButton* panel_button(QWidget* screen, QAction* action) {
    for (auto* b : screen->findChildren<QToolButton*>())
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

// The window of `w` active again (a closed modal window leaves none active offscreen).
void activate(QWidget* w) {
    // A failing QVERIFY here records the failure and returns only from this helper; the calling
    // test then continues.
    QApplication::setActiveWindow(w->window());
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// A right click as the window system delivers it: the press and release,
// then the context-menu request.
void right_click(QWidget* w, QPoint pos) {
    // The press and release come first so the view selects what is under the pointer before the
    // menu request arrives; the menu's enabled actions depend on that selection.
    QTest::mouseClick(w, Qt::RightButton, {}, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &menu);
}

void type_into(QWidget* field, const QString& text) {
    // An editable combo box takes the keys in its line edit with everything selected, so the typed
    // text replaces its current entry; other fields get the keys added to whatever they hold.
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    } else {
        QTest::keyClicks(field, text);
    }
}

} // namespace

// Each test runs against a fresh install root that init() builds and cleanup() removes, so month
// files and settings never carry over from one test to the next.
class ScheduleScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vv::test::ConsoleRoot> root_;

    // For (2003, 3) this gives the root followed by /Data/Schedule/MonthlyData/Sch_y2003_m3, with
    // no zero padding on the month.
    std::string month_file(int year, int month) const {
        return root_->path() + "/Data/Schedule/MonthlyData/Sch_y" + std::to_string(year) + "_m" +
               std::to_string(month);
    }
    // A month whose file does not exist reads as an empty list, so tests can count items before
    // anything has been written.
    std::vector<TimeItem> month(int year, int month) const {
        return vv::test::exists(month_file(year, month))
                   ? decode_time_items(vv::test::read_file(month_file(year, month)))
                   : std::vector<TimeItem>{};
    }
    void write_month(int year, int month, const std::vector<TimeItem>& items) {
        // The directory is created first because a fresh root need not have it.
        std::filesystem::create_directories(root_->path() + "/Data/Schedule/MonthlyData");
        vv::test::write_file(month_file(year, month), encode_time_items(items));
    }
    // A screen showing `days` days from `first`, shown on the screen.
    std::unique_ptr<Tschedule_layout> open_screen(QDate first = kMarch7, int days = 1,
                                                  Tstatus_bar* status = nullptr) {
        // The screen is shown and made active before the calendar is driven, so later key
        // shortcuts and mouse events reach it; the months are shown from `first` before `first` is
        // selected.
        auto s = std::make_unique<Tschedule_layout>(status);
        s->resize(1000, 760);
        s->show();
        activate(s.get());
        s->calendar()->show_months_from(first);
        s->calendar()->select(first, days);
        return s;
    }
    // Adds through the editor opened by `action` over 10:00-11:00 of March 7.
    void add_through(Tschedule_layout& s, QAction* action, const char* field, const QString& value) {
        // Slots are a quarter hour each, so slot 40 starts at 10:00 and slot 43 ends at 11:00, the
        // range the add tests check; scrolling to hour 9 puts those slots in view for the drag.
        s.day_view()->scroll_to_hour(9);
        drag(s.day_view()->viewport(), s.day_view()->slot_centre(0, 40), s.day_view()->slot_centre(0, 43));
        // The panel's add actions are enabled only while a range is selected, which the drag above
        // provides.
        QTest::mouseClick(panel_button(&s, action), Qt::LeftButton);
        EventEditor* e = s.open_editor();
        QVERIFY(e);
        type_into(e->field(field), value);
        QTest::mouseClick(e->add_button(), Qt::LeftButton);
    }
    // Runs the site program as a CGI request against the same root, with `query` as the query
    // string and `body` as posted form data, and returns only its output.
    std::string vorbel(const std::string& query, const std::string& body = "") {
        const auto r = vv::test::run_cgi(*root_, "vorbel.exe", query, body);
        return r.out;
    }

  private slots:
    // The root is built with the site program installed, so tests can make it read and write the
    // same month files as the console.
    void init() {
        root_ = std::make_unique<vv::test::ConsoleRoot>(std::vector<std::string>{VV_PROGRAM_VORBEL});
    }
    void cleanup() {
        root_.reset();
    }

    // One row per add action: the action's object name, the editor field typed into, the tagged
    // text expected in the month file, and the kind, 0 for the two timed actions and 1 for the
    // all-day ones.
    void adds_each_kind_from_its_action_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        const auto row = [](const char* name, const char* action, const char* field, std::string text,
                            int kind) {
            QTest::newRow(name) << action << field << QByteArray::fromStdString(text) << kind;
        };
        // Every field of the type is written, with the untouched ones empty; only the typed field
        // holds the value.
        row("meeting", "meeting", "with",
            tagged(
                {{"type", "meeting"}, {"meetingtype", ""}, {"with", "Ann"}, {"location", ""}, {"notes", ""}}),
            0);
        // Both "other" rows expect the same text and differ only in kind, so the action alone
        // decides timed or all-day.
        row("other timed", "otherTimed", "title",
            tagged({{"type", "other"}, {"title", "Ann"}, {"notes", ""}}), 0);
        row("holiday", "holiday", "holidayname",
            tagged({{"type", "holiday"}, {"holidayname", "Ann"}, {"notes", ""}}), 1);
        row("payday", "payday", "instructions",
            tagged({{"type", "payday"}, {"instructions", "Ann"}, {"notes", ""}}), 1);
        // The release action stores its type as "prelease".
        row("release", "productRelease", "product",
            tagged({{"type", "prelease"}, {"product", "Ann"}, {"version", ""}, {"notes", ""}}), 1);
        row("party", "staffParty", "location",
            tagged({{"type", "party"}, {"partytype", ""}, {"location", "Ann"}, {"time", ""}, {"notes", ""}}),
            1);
        row("other all day", "otherDay", "title",
            tagged({{"type", "other"}, {"title", "Ann"}, {"notes", ""}}), 1);
    }
    void adds_each_kind_from_its_action() {
        // One test body serves every row of the data function above.
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        auto s = open_screen();
        QAction* a = s->findChild<QAction*>(action);
        QVERIFY(a);
        // The add actions start disabled because no range is selected in the view yet.
        QVERIFY(!a->isEnabled()); // nothing selected yet
        // Field names are plain ASCII, so the Latin-1 bytes can be passed on as a C string.
        add_through(*s, a, field.toLatin1().constData(), QStringLiteral("Ann"));
        const auto items = month(2003, 3);
        // Exactly one item must be in the file; a second would mean the add was written twice.
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(items[0].text), text);
        QCOMPARE(int(items[0].kind), kind);
        QCOMPARE(items[0].start, date_time_of(kMarch7, 10, 0));
        QCOMPARE(items[0].end, date_time_of(kMarch7, 11, 0));
        // The view shows it, selected; the day is marked; the editor area is closed.
        QCOMPARE(s->day_view()->items().size(), std::size_t(1));
        // After the add, the new event is selected, which is why Edit and Delete are enabled and
        // the add actions disabled below.
        QCOMPARE(s->day_view()->selected_item(), 0);
        QVERIFY(s->marked_days().contains(kMarch7));
        // A successful add closes the editor area, so no editor is open.
        QVERIFY(!s->open_editor());
        QVERIFY(s->edit_action()->isEnabled() && s->delete_action()->isEnabled());
        QVERIFY(!s->meeting_action()->isEnabled());
    }

    // Each add shortcut must open its editor over the range selected in the view, and the values
    // typed there must reach the file unchanged apart from line breaks.
    void shortcuts_open_editors_and_typed_values_are_kept() {
        auto s = open_screen();
        // A half-hour range on one day is a timed range, so Ctrl+M opens the meeting editor rather
        // than an all-day one.
        s->day_view()->select_range(date_time_of(kMarch7, 9, 0), date_time_of(kMarch7, 9, 30));
        s->day_view()->setFocus();
        QTest::keyClick(s->day_view(), Qt::Key_M, Qt::ControlModifier);
        EventEditor* e = s->open_editor();
        QVERIFY(e);
        QCOMPARE(QString(e->type()), QStringLiteral("meeting"));
        // The editor's date line names the day of the range it adds over.
        QCOMPARE(e->date_line(), QStringLiteral("For March 7, 2003"));
        QCOMPARE(e->add_button()->text(), QStringLiteral("Add"));
        // A meeting type typed by hand; notes over several lines with a tag mark
        // and 5,000 characters.
        type_into(e->field("meetingtype"), QStringLiteral("Walk and talk"));
        // The location is expected back with the tag mark as typed and the non-ASCII mark stored
        // as a plain '!'.
        type_into(e->field("location"), QStringLiteral("<b>Room</b> \u00A1 1"));
        // 5,000 characters on one line check that long notes are kept whole and that a very long
        // event box still draws.
        const QString long_line(5000, QLatin1Char('x'));
        static_cast<QPlainTextEdit*>(e->field("notes"))
            ->setPlainText(QStringLiteral("first\nsecond\n") + long_line);
        QTest::mouseClick(e->add_button(), Qt::LeftButton);
        auto items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(tagged_value("meetingtype", items[0].text), std::string("Walk and talk"));
        QCOMPARE(tagged_value("location", items[0].text), std::string("<b>Room</b> ! 1"));
        // Line breaks typed as newlines are stored in the file as carriage return plus newline.
        QCOMPARE(tagged_value("notes", items[0].text), "first\r\nsecond\r\n" + std::string(5000, 'x'));
        QImage image(s->size(), QImage::Format_ARGB32);
        // Only drawing is exercised here; nothing is compared.
        s->render(&image); // the long event box draws

        // Ctrl+F: the all-day other; Cancel leaves no trace and empties the fields.
        s->day_view()->select_range(date_time_of(kMarch7, 0, 0), date_time_of(kMarch7.addDays(1), 0, 0));
        // A range from midnight to the next midnight is a whole day, so Ctrl+F opens the all-day
        // "other" editor.
        QTest::keyClick(s->day_view(), Qt::Key_F, Qt::ControlModifier);
        e = s->open_editor();
        QVERIFY(e && QString(e->type()) == QStringLiteral("other") && e->all_day());
        type_into(e->field("title"), QStringLiteral("Gone"));
        QTest::mouseClick(e->cancel_button(), Qt::LeftButton);
        QVERIFY(!s->open_editor());
        QCOMPARE(month(2003, 3).size(), std::size_t(1));
        // Cancel empties the fields of the same editor object, so reopening it later starts blank.
        QCOMPARE(static_cast<QLineEdit*>(e->field("title"))->text(), QString());
        // Ctrl+O: the timed other.
        s->day_view()->select_range(date_time_of(kMarch7, 9, 0), date_time_of(kMarch7, 9, 30));
        // The same "other" type opens timed when the range is shorter than a day.
        QTest::keyClick(s->day_view(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(s->open_editor() && !s->open_editor()->all_day());
        // Typing letters in the view creates nothing.
        QTest::mouseClick(s->open_editor()->cancel_button(), Qt::LeftButton);
        // Plain letters typed into the view start no event and open no editor; only the shortcuts
        // do.
        QTest::keyClicks(s->day_view(), QStringLiteral("lunch"));
        QCOMPARE(month(2003, 3).size(), std::size_t(1));
        QVERIFY(!s->open_editor());
    }

    // Editing rewrites only the event's text: start, end, kind and the fields the editor does not
    // show stay as they were read.
    void edit_keeps_times_and_kind() {
        const TimeItem meeting = item(tagged({{"type", "meeting"},
                                                      {"meetingtype", "Face To Face"},
                                                      {"with", "Bo"},
                                                      {"location", "Room 1"},
                                                      {"notes", "a\r\nb"}}),
                                              date_time_of(kMarch7, 9, 0), date_time_of(kMarch7, 10, 30), 0);
        TimeItem keep = meeting;
        // The editor gives colour no meaning; the value must still survive the edit.
        keep.colour = 77; // fields without meaning stay as read
        write_month(2003, 3, {keep});
        auto s = open_screen();
        // Scrolling to hour 8 brings the 9:00 event into view so item_rect(0) lies inside the
        // viewport.
        s->day_view()->scroll_to_hour(8);
        QTest::mouseClick(s->day_view()->viewport(), Qt::LeftButton, {},
                          s->day_view()->item_rect(0).center());
        QVERIFY(s->edit_action()->isEnabled());
        // With an event selected, the add actions and Set Day As are disabled.
        QVERIFY(!s->meeting_action()->isEnabled() && !s->set_day_action()->isEnabled());
        QTest::keyClick(s->day_view(), Qt::Key_E, Qt::ControlModifier);
        EventEditor* e = s->open_editor();
        QVERIFY(e);
        QCOMPARE(e->add_button()->text(), QStringLiteral("OK"));
        QCOMPARE(static_cast<QLineEdit*>(e->field("with"))->text(), QStringLiteral("Bo"));
        // The stored carriage-return line breaks appear as plain newlines in the editor and go
        // back to the file as carriage returns.
        QCOMPARE(static_cast<QPlainTextEdit*>(e->field("notes"))->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(static_cast<QComboBox*>(e->field("meetingtype"))->currentText(),
                 QStringLiteral("Face To Face"));
        // Selecting all first makes "Cy" replace "Bo" instead of being added to it.
        static_cast<QLineEdit*>(e->field("with"))->selectAll();
        QTest::keyClicks(e->field("with"), QStringLiteral("Cy"));
        QTest::mouseClick(e->add_button(), Qt::LeftButton);
        const auto items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(1));
        // Only the "with" field differs from what was written; the other fields keep their order
        // and values.
        QCOMPARE(items[0].text, tagged({{"type", "meeting"},
                                        {"meetingtype", "Face To Face"},
                                        {"with", "Cy"},
                                        {"location", "Room 1"},
                                        {"notes", "a\r\nb"}}));
        QCOMPARE(items[0].start, meeting.start);
        QCOMPARE(items[0].end, meeting.end);
        QCOMPARE(int(items[0].kind), 0);
        QCOMPARE(items[0].colour, 77u);
    }

    void delete_removes_the_days_mark() {
        // Two marked days: an all-day payday on March 7 and a timed "other" on March 10, both in
        // the March file.
        write_month(
            2003, 3,
            {item(tagged({{"type", "payday"}}), date_time_of(kMarch7), date_time_of(kMarch7, 2), 1),
             item(tagged({{"type", "other"}}), date_time_of(kMarch7.addDays(3), 9),
                          date_time_of(kMarch7.addDays(3), 10), 0)});
        // A real status bar is passed so the deletion message can be read back.
        Tstatus_bar status;
        auto s = open_screen(kMarch7, 1, &status);
        QVERIFY(s->marked_days().contains(kMarch7));
        QVERIFY(s->marked_days().contains(kMarch7.addDays(3)));
        QTest::mouseClick(s->day_view()->viewport(), Qt::LeftButton, {},
                          s->day_view()->item_rect(0).center());
        QCOMPARE(s->day_view()->selected_item(), 0);
        // "Cancel" keeps it.
        auto seen = answer_next_message(false);
        QTest::keyClick(s->day_view(), Qt::Key_Delete);
        QCOMPARE(seen->caption, QStringLiteral("Delete Booking?"));
        QCOMPARE(seen->text, QStringLiteral("\r\nAre you sure you want to delete the selected booking?"));
        // Cancel must leave both items in the file.
        QCOMPARE(month(2003, 3).size(), std::size_t(2));
        // The view needs the window active again for the second Delete key to reach it.
        activate(s.get());
        answer_next_message(true);
        QTest::keyClick(s->day_view(), Qt::Key_Delete);
        const auto items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(tagged_value("type", items[0].text), std::string("other"));
        // March 7 loses its mark because its only event is gone; March 10 keeps its mark.
        QVERIFY(!s->marked_days().contains(kMarch7));
        QVERIFY(s->marked_days().contains(kMarch7.addDays(3)));
        QCOMPARE(status.message_text(), QStringLiteral("Booking Deleted."));
        // No event remains selected after the delete, so Edit and Delete are disabled.
        QVERIFY(!s->edit_action()->isEnabled() && !s->delete_action()->isEnabled());
    }

    void events_added_by_the_site_survive_console_changes() {
        // The site accepts adding an "other" event only with these settings on.
        vv::test::write_file(root_->ini("schedule_config.dat"),
                             vv::test::settings_bytes({{"UserEdit", "TRUE"}, {"Other", "TRUE"}}));
        write_month(2003, 3,
                    {item(tagged({{"type", "other"}, {"title", "Console one"}}),
                                  date_time_of(kMarch7, 9), date_time_of(kMarch7, 10), 0)});
        auto s = open_screen();
        QCOMPARE(s->day_view()->items().size(), std::size_t(1));
        // While the console shows March, an employee adds an event from the site.
        const std::string added =
            vorbel("page=nse4", "frm_event_type=3&frm_other_itemname=From+the+site"
                                "&frm_fromdated=7&frm_fromdatem=2&frm_fromdatey=2003"
                                "&frm_fromtimeh=13&frm_fromtimem=0&frm_todated=7&frm_todatem=2"
                                "&frm_todatey=2003&frm_totimeh=14&frm_totimem=0");
        // The form sends month 2, yet the March file gains the event, as the count below checks.
        QVERIFY2(added.find("has been added") != std::string::npos, added.c_str());
        QCOMPARE(month(2003, 3).size(), std::size_t(2));

        // The console adds one; the site's event stays.
        add_through(*s, s->other_action(), "title", QStringLiteral("Console two"));
        // The console writes its add into the file as it is on disk, so the site's event stays
        // second and the console's new one comes after it.
        auto items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(3));
        QCOMPARE(tagged_value("title", items[1].text), std::string("From the site"));
        QCOMPARE(s->day_view()->items().size(), std::size_t(3));

        // The console deletes its first event; the site's event stays.
        s->day_view()->scroll_to_hour(8);
        // Item 0 is the 9:00 console event; deleting it moves the site's event to the front of the
        // file.
        QTest::mouseClick(s->day_view()->viewport(), Qt::LeftButton, {},
                          s->day_view()->item_rect(0).center());
        answer_next_message(true);
        QTest::keyClick(s->day_view(), Qt::Key_Delete);
        items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(tagged_value("title", items[0].text), std::string("From the site"));
        QCOMPARE(tagged_value("title", items[1].text), std::string("Console two"));

        // An event that another writer removed meanwhile is not written back.
        QTest::mouseClick(s->day_view()->viewport(), Qt::LeftButton, {},
                          s->day_view()->item_rect(1).center());
        // With Console two selected, the file is rewritten to hold only the site's event, so the
        // edit below finds its event gone, reports it, writes nothing back and leaves the view
        // with one item.
        write_month(2003, 3, {items[0]});
        activate(s.get());
        QTest::keyClick(s->day_view(), Qt::Key_E, Qt::ControlModifier);
        EventEditor* e = s->open_editor();
        QVERIFY(e);
        // The report that the event was deleted elsewhere is accepted; its text is checked after
        // the click.
        auto seen = answer_next_message(true);
        QTest::mouseClick(e->add_button(), Qt::LeftButton);
        QVERIFY(seen->text.contains(QStringLiteral("deleted elsewhere")));
        items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(tagged_value("title", items[0].text), std::string("From the site"));
        QCOMPARE(s->day_view()->items().size(), std::size_t(1));
    }

    // Two days are shown so a drag can carry an event into the second column.
    void move_and_resize_with_the_mouse() {
        write_month(2003, 3,
                    {item(tagged({{"type", "meeting"}}), date_time_of(kMarch7, 9),
                                  date_time_of(kMarch7, 10), 0)});
        auto s = open_screen(kMarch7, 2);
        qt::DayPlanner* v = s->day_view();
        v->scroll_to_hour(8);
        // `step` is one quarter-hour slot down and `day` one column across, both measured on
        // screen.
        const QPoint step = v->slot_centre(0, 1) - v->slot_centre(0, 0);
        const QPoint day = v->slot_centre(1, 0) - v->slot_centre(0, 0);
        // Moved to the next day, half an hour later.
        const QPoint grip = v->item_rect(0).center();
        // One column across and two slots down moves 9:00-10:00 on March 7 to 9:30-10:30 on March
        // 8, keeping the length.
        drag(v->viewport(), grip, grip + day + step * 2);
        auto items = month(2003, 3);
        QCOMPARE(items.size(), std::size_t(1));
        QCOMPARE(items[0].start, date_time_of(kMarch7.addDays(1), 9, 30));
        QCOMPARE(items[0].end, date_time_of(kMarch7.addDays(1), 10, 30));
        // The moved event stays selected.
        QCOMPARE(v->selected_item(), 0);
        // The bottom edge an hour down.
        const QRect box = v->item_rect(0);
        // A point one pixel above the box's bottom edge grips the resize; four slots down adds an
        // hour, so the end goes from 10:30 to 11:30 while the start stays.
        const QPoint edge(box.center().x(), box.bottom() - 1);
        drag(v->viewport(), edge, edge + step * 4);
        items = month(2003, 3);
        QCOMPARE(items[0].start, date_time_of(kMarch7.addDays(1), 9, 30));
        QCOMPARE(items[0].end, date_time_of(kMarch7.addDays(1), 11, 30));
    }

    // Dragging from March 31 into April 1 must remove the event from the March file and write it
    // to the April file.
    void moving_into_the_next_month_moves_the_event_between_files() {
        const QDate march31(2003, 3, 31);
        write_month(2003, 3,
                    {item(tagged({{"type", "other"}, {"title", "Move me"}}), date_time_of(march31, 9),
                                  date_time_of(march31, 10), 0)});
        auto s = open_screen(march31, 2);
        qt::DayPlanner* v = s->day_view();
        v->scroll_to_hour(8);
        const QPoint grip = v->item_rect(0).center();
        drag(v->viewport(), grip, grip + (v->slot_centre(1, 0) - v->slot_centre(0, 0)));
        // The March file stays on disk with no items, which month() reads as an empty list.
        QCOMPARE(month(2003, 3).size(), std::size_t(0));
        QCOMPARE(month(2003, 4).size(), std::size_t(1));
        QCOMPARE(month(2003, 4)[0].start, date_time_of(QDate(2003, 4, 1), 9));
        QCOMPARE(v->items().size(), std::size_t(1));
    }

    void three_selected_days_show_three_columns() {
        auto s = open_screen(kMarch7, 1);
        qt::MonthCalendar* cal = s->calendar();
        // Dragging across the calendar cells of March 11 to 13 selects three days.
        drag(cal, cal->cell_rect(0, QDate(2003, 3, 11)).center(),
             cal->cell_rect(0, QDate(2003, 3, 13)).center());
        // The first selected day becomes the shown date and the view's first column.
        QCOMPARE(s->shown_date(), QDate(2003, 3, 11));
        QCOMPARE(s->day_view()->day_count(), 3);
        QCOMPARE(s->day_view()->first_day(), QDate(2003, 3, 11));
        const QRect c0 = s->day_view()->all_day_rect(0), c2 = s->day_view()->all_day_rect(2);
        // Each column has real width and the third lies wholly to the right of the first.
        QVERIFY(c0.width() > 50 && c2.left() > c0.right());
    }

    void settings_write_all_keys_and_the_site_hides_meetings() {
        // The settings keys in the order the file holds them; the checks below expect box i to
        // show key i.
        std::vector<std::pair<std::string, std::string>> keys = {
            {"Meeting", "TRUE"},  {"Party", "TRUE"}, {"Holiday", "FALSE"}, {"PayDay", "TRUE"},
            {"PRelease", "TRUE"}, {"Other", "TRUE"}, {"ShowPage", "TRUE"}, {"UserEdit", "FALSE"}};
        vv::test::write_file(root_->ini("schedule_config.dat"), vv::test::settings_bytes(keys));
        write_month(2003, 3,
                    {item(tagged({{"type", "meeting"}, {"meetingtype", "Face To Face"}}),
                                  date_time_of(kMarch7, 9), date_time_of(kMarch7, 10), 0)});
        // The site's month page for March 2003 links the meeting while meetings are on.
        const std::string shown = vorbel("", "frm_month=3&frm_year=2003");
        QVERIFY(shown.find("showEvent(0)") != std::string::npos); // the meeting's link

        Tschedule_config config;
        config.resize(600, 450);
        config.show();
        // Boxes 0, 2 and 7 follow Meeting TRUE, Holiday FALSE and UserEdit FALSE.
        QVERIFY(config.box(0)->isChecked() && !config.box(2)->isChecked() && !config.box(7)->isChecked());
        QCOMPARE(config.box(0)->text(), QStringLiteral("Meetings"));
        // One click unchecks Meetings and writes the whole settings file at once, all eight keys,
        // compared byte for byte.
        QTest::mouseClick(config.box(0), Qt::LeftButton);
        keys[0].second = "FALSE"; // all eight written, in order
        const std::string expected = vv::test::settings_bytes(keys);
        QCOMPARE(QByteArray::fromStdString(vv::test::read_file(root_->ini("schedule_config.dat"))),
                 QByteArray::fromStdString(expected));
        const std::string hidden = vorbel("", "frm_month=3&frm_year=2003");
        // With meetings off, the site leaves out the meeting's link.
        QVERIFY(hidden.find("showEvent(0)") == std::string::npos);
        // The console still shows it.
        auto s = open_screen();
        // The setting only hides meetings on the site; the console still shows the meeting.
        QCOMPARE(s->day_view()->items().size(), std::size_t(1));
    }

    void standard_holidays_fill_the_holiday_editor() {
        // Each holiday takes four lines: month, day, name and comment; the third entry's month is
        // not a number, so only two entries are listed.
        vv::test::write_file(root_->ini("standard_holidays.dat"),
                             "3\r\n7\r\nFirst Day\r\nOne comment\r\n"
                             "3\r\n7\r\nSecond Day\r\nAnother comment\r\n"
                             "March\r\n7\r\nNot a number\r\n\r\n");
        auto s = open_screen();
        s->day_view()->select_range(date_time_of(kMarch7), date_time_of(kMarch7.addDays(1)));
        s->holiday_action()->trigger();
        EventEditor* e = s->open_editor();
        QVERIFY(e && QString(e->type()) == QStringLiteral("holiday"));
        QListWidget* list = e->standard_list();
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        // Clicking the second entry fills the name and the notes from it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(static_cast<QLineEdit*>(e->field("holidayname"))->text(), QStringLiteral("Second Day"));
        QCOMPARE(static_cast<QPlainTextEdit*>(e->field("notes"))->toPlainText(),
                 QStringLiteral("Another comment"));
        QVERIFY(e->findChild<QLabel*>(QStringLiteral("standardPlate"))->text() ==
                QStringLiteral("Traditional holidays occurring on March 7"));
        QTest::mouseClick(e->cancel_button(), Qt::LeftButton);
        // A day without standard holidays hides the list.
        s->day_view()->select_range(date_time_of(kMarch7.addDays(-1), 0), date_time_of(kMarch7, 0));
        // The range is March 6, a day with no standard holiday, and the same editor object opens
        // again with its list hidden.
        s->holiday_action()->trigger();
        QVERIFY(!e->standard_list()->isVisible());
    }

    void missing_holiday_file_is_created_empty() {
        // Opening the screen without a holidays file creates it empty.
        std::filesystem::remove(root_->ini("standard_holidays.dat"));
        auto s = open_screen();
        QVERIFY(vv::test::exists(root_->ini("standard_holidays.dat")));
        QCOMPARE(vv::test::read_file(root_->ini("standard_holidays.dat")), std::string());
    }

    void a_damaged_month_file_is_reported_once_and_kept() {
        // The file is a valid encoding with its last five bytes cut off.
        const std::string whole = encode_time_items({item(
            tagged({{"type", "other"}}), date_time_of(kMarch7, 9), date_time_of(kMarch7, 10), 0)});
        const std::string damaged = whole.substr(0, whole.size() - 5);
        // Writing an empty month first creates the directory the damaged bytes go into.
        write_month(2003, 3, {});
        vv::test::write_file(month_file(2003, 3), damaged);
        int messages = 0;
        QTimer answer;
        // The error messages are modal; this timer accepts whichever dialog is up every 10 ms and
        // counts each, so the test keeps going.
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++messages;
                d->accept();
            }
        });
        answer.start(10);
        auto s = open_screen();
        // Loading the damaged file reports it once and shows no items.
        QCOMPARE(messages, 1);
        QVERIFY(s->day_view()->items().empty());
        // Selecting another day of the month, and dragging in the view, neither
        // report again nor write.
        s->calendar()->select(kMarch7.addDays(1));
        // Another day of the same month and a drag over the view read the file again without a
        // second report.
        drag(s->day_view()->viewport(), s->day_view()->slot_centre(0, 40), s->day_view()->slot_centre(0, 44));
        QCOMPARE(messages, 1);
        // Adding to it is refused with the error; the file stays as it was.
        s->meeting_action()->trigger();
        // The add opens a second message, and the file must keep its damaged bytes rather than be
        // replaced.
        QTest::mouseClick(s->open_editor()->add_button(), Qt::LeftButton);
        QCOMPARE(messages, 2);
        QCOMPARE(vv::test::read_file(month_file(2003, 3)), damaged);
    }

    void an_impossible_range_adds_nothing() {
        // The last day of the calendar: the whole day ends in the year 10000.
        const QDate last(9999, 12, 31);
        // A whole day on December 31, 9999 ends in year 10000, so the add must be refused without
        // creating a file.
        auto s = open_screen(last);
        QCOMPARE(s->shown_date(), last);
        // The calendar cannot move past its last month, so December 9999 stays the last day shown.
        s->calendar()->next_month();
        QCOMPARE(s->calendar()->last_shown_day(), last);
        qt::DayPlanner* v = s->day_view();
        // A click in the all-day area selects the whole day as a range, which enables the holiday
        // action.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->all_day_rect(0).center());
        QVERIFY(v->has_range());
        s->holiday_action()->trigger();
        type_into(s->open_editor()->field("holidayname"), QStringLiteral("Last day"));
        QTest::mouseClick(s->open_editor()->add_button(), Qt::LeftButton);
        QVERIFY(!vv::test::exists(month_file(9999, 12)));
        QVERIFY(v->items().empty());
    }

    void a_click_outside_the_shown_months_selects_that_day() {
        auto s = open_screen(QDate(2003, 3, 1));
        qt::MonthCalendar* cal = s->calendar();
        // February 23 leads the March block.
        QTest::mouseClick(cal, Qt::LeftButton, {}, cal->cell_rect(0, QDate(2003, 2, 23)).center());
        // February 23 opens the week that leads the March block; clicking it selects that day and
        // the view starts there.
        QCOMPARE(s->shown_date(), QDate(2003, 2, 23));
        QCOMPARE(s->day_view()->first_day(), QDate(2003, 2, 23));
        // A click at the calendar's bottom-right corner leaves the shown date unchanged.
        QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(cal->width() - 1, cal->height() - 1));
        QCOMPARE(s->shown_date(), QDate(2003, 2, 23));
    }

    void the_pop_up_menu_and_what_is_enabled() {
        // One timed event, read with the default kind.
        write_month(
            2003, 3,
            {item(tagged({{"type", "other"}}), date_time_of(kMarch7, 9), date_time_of(kMarch7, 10))});
        auto s = open_screen();
        qt::DayPlanner* v = s->day_view();
        v->scroll_to_hour(8);
        QStringList captions;
        // The pop-up menu holds two submenus, Schedule and Set Day As, followed by Edit and
        // Delete.
        for (QAction* a : s->context_menu()->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Schedule", "Set Day As", "Edit", "Delete"}));
        QStringList day_as;
        // Set Day As lists only the all-day kinds.
        for (QAction* a : s->set_day_menu()->actions())
            day_as << a->text();
        QCOMPARE(day_as, (QStringList{"Holiday", "Payday", "Product Release", "Staff Party", "Other"}));

        // A right click on the event selects it: Edit and Delete, not Schedule or Set Day As.
        right_click(v->viewport(), v->item_rect(0).center());
        // The right click selected the event before the menu opened.
        QCOMPARE(v->selected_item(), 0);
        QVERIFY(s->context_menu()->isVisible());
        s->context_menu()->hide();
        QVERIFY(s->edit_action()->isEnabled() && s->delete_action()->isEnabled());
        // Actions 0 and 1 of the menu are the Schedule and Set Day As submenus.
        QVERIFY(!s->context_menu()->actions()[0]->isEnabled() &&
                !s->context_menu()->actions()[1]->isEnabled());
        // A right click on an empty slot selects it: the other way round.
        right_click(v->viewport(), v->slot_centre(0, 60));
        // Slot 60 starts at 15:00, clear of the 9:00-10:00 event, so the click selects an empty
        // range.
        s->context_menu()->hide();
        QVERIFY(v->has_range());
        QVERIFY(!s->edit_action()->isEnabled() && !s->delete_action()->isEnabled());
        QVERIFY(s->context_menu()->actions()[0]->isEnabled() && s->holiday_action()->isEnabled());
        // Ctrl+D opens "Set Day As".
        activate(s.get());
        // Ctrl+D on the view pops up the Set Day As menu.
        QTest::keyClick(v, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(s->set_day_menu()->isVisible());
        s->set_day_menu()->hide();
    }

    void every_control_has_a_name() {
        auto s = open_screen();
        // Every control of both screens must carry a name for accessibility; the list of unnamed
        // ones must be empty.
        QCOMPARE(vv::test::unnamed_controls(s.get()), QStringList());
        Tschedule_config config;
        QCOMPARE(vv::test::unnamed_controls(&config), QStringList());
        QCOMPARE(s->calendar()->accessibleName(), QStringLiteral("Calendar"));
        QCOMPARE(s->day_view()->accessibleName(), QStringLiteral("Day view"));
        // Editors can be fetched by type before any is opened, and their fields carry names as
        // well.
        QCOMPARE(s->editor("meeting")->field("with")->accessibleName(), QStringLiteral("With"));
        QCOMPARE(s->editor("holiday")->field("holidayname")->accessibleName(),
                 QStringLiteral("Name of Holiday"));
    }
};

// Builds the Qt application and runs every private slot of the test class, each with its data
// rows.
QTEST_MAIN(ScheduleScreensTest)
#include "schedule_screens_test.moc"
