// The resource screens as the administrator meets them: the real screens,
// offscreen, in a temporary install root, driven with mouse and keyboard;
// their files checked on disk.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "console/resources/resource_add.h"
#include "console/resources/resource_config.h"
#include "console/resources/resource_layout.h"
#include "console/resources/resource_manager.h"
#include "console/resources/resource_menu.h"
#include "console/resources/resource_parts.h"
#include "console/resources/resource_signout.h"
#include "console/resources/tests/screen_driving.h"
#include "console/status_bar.h"
#include "console/tests/accessible_names.h"
#include "console/tests/modal_windows.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"
#include "platform/qt/qt_text.h"
#include "resources/resource_store.h"
#include "console/tests/console_root.h"
#include "testsupport/testsupport.h"

using namespace vv;
using namespace vv::console;
using vv::resources::Resource;
namespace fs = std::filesystem;
namespace ui = vv::test;
using ui::drag;
using ui::type_into;

namespace {

// The resource list file, relative to the install root; the tests read it raw to check its
// fixed-size records.
const char* const kList = "Data/Resources/DataBase/ResourceMaster.dat";

// Builds a DateTime from calendar fields with the two trailing fields zero; at(2003, 7, 8, 10) is
// 10:00 on 8 July 2003.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return DateTime::from_fields({y, mo, d, h, mi, 0, 0});
}

// Every file below the root with its bytes, to show that nothing else changed.
std::map<std::string, std::string> tree(const std::string& root) {
    // The map is keyed by path, so two trees compare equal only when the same files hold the same
    // bytes; folders alone don't count.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[e.path().string()] = vv::test::read_file(e.path().string());
    return files;
}

// The week of Monday 7 July 2003, and its slots: day 0 is the Monday, slot 40 is 10:00.
const QDate kMonday(2003, 7, 7);

// The bookings of Room 1 in July 2003 as stored: (name, start, end).
struct Stored {
    // The name is the part booking_name takes from the stored text, so a booking's notes take no
    // part in the comparison.
    std::string name;
    DateTime start, end;
    // Defaulted equality compares name, start and end, so whole lists can be checked with QCOMPARE
    // in the order the file holds them.
    friend bool operator==(const Stored&, const Stored&) = default;
};

} // namespace

// The test slots run in declaration order, each between init, which makes a fresh install root,
// and cleanup, which removes it; store_ is the store type the screens use, so the tests seed and
// check files through it.
class ResourceConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vv::test::ConsoleRoot> root_;
    const resources::ResourceStore store_{Base::Console};

    // Full path of a file below the current test root.
    std::string file(const std::string& rel) const { return *root_ / rel; }

    // The manager of a fresh screen, with its form, shown.
    std::unique_ptr<Tresource_manager> manager(Tstatus_bar* bar = nullptr) {
        // Sized and shown so that mouse clicks land on visible controls; the caller owns the
        // panel, and it goes away at the end of the caller's scope.
        auto m = std::make_unique<Tresource_manager>(bar);
        m->resize(600, 400);
        m->show();
        return m;
    }

    // Adds a resource through the form: type, name (when given), description.
    void add_through_form(Tresource_manager& m, const QString& type, const QString& name = {}) {
        // A QVERIFY inside a helper returns only from the helper, although QTest still records the
        // failure. Choosing the type fills in a proposed name, which is replaced only when a name
        // is given.
        QTest::mouseClick(m.add_button(), Qt::LeftButton);
        Tresource_add* form = m.form();
        QVERIFY(form->isVisible());
        QVERIFY(ui::choose_type(*form, type));
        if (!name.isEmpty()) {
            form->name_edit()->clear();
            type_into(form->name_edit(), name);
        }
        QTest::mouseClick(form->save_button(), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
    }

    void select_in_list(Tresource_manager& m, const QString& name) {
        // Exactly one row must match; the click goes to the row's centre in the viewport so the
        // selection happens as it would for a user, and the manager must then report that name.
        const auto items = m.list()->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(m.list()->viewport(), Qt::LeftButton, {},
                          m.list()->visualItemRect(items[0]).center());
        QCOMPARE(qt::to_qstring(m.selected_name()), name);
    }

    // The bookings screen shown, with the week of kMonday selected by the mouse.
    std::unique_ptr<Tresource_layout> bookings_screen(Tstatus_bar* bar = nullptr) {
        // activateWindow and the wait make the screen the active window so keyboard shortcuts
        // reach it; nullptr means it never became active.
        auto s = std::make_unique<Tresource_layout>(bar);
        s->resize(900, 700);
        s->show();
        s->activateWindow();
        if (!QTest::qWaitForWindowActive(s.get()))
            return nullptr;
        qt::MonthCalendar* cal = s->calendar();
        // The calendar shows July 2003 first, and dragging over its cells from Monday 7 to Friday
        // 11 July selects that working week.
        cal->show_months_from(QDate(2003, 7, 1));
        drag(cal, cal->cell_rect(0, kMonday).center(), cal->cell_rect(0, kMonday.addDays(4)).center());
        return s;
    }

    std::vector<Stored> july(const std::string& resource = "Room 1") const {
        std::vector<Stored> list;
        // Reads the resource's July 2003 month file straight from disk, in stored order, rather
        // than what the screen shows.
        for (const auto& item : store_.load_bookings(store_.booking_file_path(resource, 2003, 7)))
            list.push_back({resources::booking_name(item.text), item.start, item.end});
        return list;
    }

    // Selects slots [from, to] of a day with the mouse, then books them through
    // the strip's button and the booking form.
    void book_through_form(Tresource_layout& s, int day, int from, int to, const QString& name) {
        qt::DayPlanner* p = s.planner();
        // Both end slots are included: slots 40 to 43 give 10:00 to 11:00. The selection must
        // enable Book Resource, and the form replaces the planner while it is open.
        drag(p->viewport(), p->slot_centre(day, from), p->slot_centre(day, to));
        QVERIFY(s.menu()->book_button()->isEnabled());
        QTest::mouseClick(s.menu()->book_button(), Qt::LeftButton);
        QVERIFY(s.signout()->isVisible());
        QVERIFY(!s.planner()->isVisible());
        type_into(s.signout()->name_edit(), name);
        QTest::mouseClick(s.signout()->ok_button(), Qt::LeftButton);
    }

private slots:
    void init() {
        // Every test starts from a new temporary root, which cleanup drops after the test.
        root_ = std::make_unique<vv::test::ConsoleRoot>(std::vector<std::string>{VV_PROGRAM_TANDRIX});
    }

    void cleanup() {
        root_.reset();
    }

    // ---- Settings ----

    void settings_write_all_three_keys() {
        // All three keys are seeded so the check can tell which of them a click rewrites.
        vv::test::write_file(root_->ini("resource_config.dat"),
                             vv::test::settings_bytes(
                                 {{"ShowPage", "TRUE"}, {"ViewBooking", "FALSE"}, {"MakeBooking", "FALSE"}}));
        const std::string before = vv::test::read_file(root_->ini("resource_config.dat"));
        Tresource_config screen;
        screen.resize(600, 200);
        screen.show();
        // The screen must have no control reported by unnamed_controls.
        QVERIFY(ui::unnamed_controls(&screen).isEmpty());
        QVERIFY(screen.show_check()->isChecked());
        QVERIFY(!screen.make_check()->isChecked());
        QVERIFY(!screen.view_check()->isVisible());
        // Loading wrote nothing.
        QCOMPARE(vv::test::read_file(root_->ini("resource_config.dat")), before);

        // The point 8, 10 lands on the box itself. Checking make also sets ViewBooking to TRUE,
        // and the file is rewritten at once.
        QTest::mouseClick(screen.make_check(), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(vv::test::read_file(root_->ini("resource_config.dat")),
                 vv::test::settings_bytes(
                     {{"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "TRUE"}}));
        // Two more clicks follow, each saved on its own; only the final file is compared.
        QTest::mouseClick(screen.show_check(), Qt::LeftButton, {}, QPoint(8, 10));
        QTest::mouseClick(screen.make_check(), Qt::LeftButton, {}, QPoint(8, 10));
        // Unchecking "make" leaves "view" as it was.
        QCOMPARE(vv::test::read_file(root_->ini("resource_config.dat")),
                 vv::test::settings_bytes(
                     {{"ShowPage", "FALSE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "FALSE"}}));
    }

    // ---- Resource form ----

    void every_type_stores_its_record_and_pictures_data() {
        // system is the number in the type's picture names, as in system0.bmp and system0.gif, or
        // -1 for a type without pictures; first_line is the description up to its first CR.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("first_line");
        QTest::newRow("Meeting Room") << "Meeting Room"
                                      << "Meeting Room 1" << 0 << "Location: Building 1, 3rd Floor, Room 312";
        QTest::newRow("Projector") << "Projector"
                                   << "Projector 1" << 1 << "Storage Location: Storage Room 1";
        QTest::newRow("Computer") << "Computer"
                                  << "Computer 1" << 2 << "Type: Notebook";
        QTest::newRow("Company Car") << "Company Car"
                                     << "Vehical 1" << 3 << "Type: Honda Accord";
        QTest::newRow("Television Set") << "Television Set"
                                        << "Television 1" << 4 << "Size: 50 Inches";
        QTest::newRow("Book") << "Book"
                              << "Book 1" << 5 << "Title: Internet for Dummies";
        QTest::newRow("User Defined") << "User Defined"
                                      << "Resource 1" << -1 << "";
    }
    void every_type_stores_its_record_and_pictures() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(int, system);
        QFETCH(QString, first_line);
        auto m = manager();
        // No name is typed, so the stored name is the one the form proposes for the type, such as
        // Meeting Room 1 or Vehical 1.
        add_through_form(*m, type);

        const std::string bytes = vv::test::read_file(file(kList));
        // One resource means the list file is exactly one record long.
        QCOMPARE(bytes.size(), resources::kRecordSize);
        const Resource r = resources::decode_resource(bytes);
        QCOMPARE(qt::to_qstring(r.type), type);
        QCOMPARE(qt::to_qstring(r.name), name);
        // When there is no CR, find gives npos and substr keeps the whole text, as for User
        // Defined with its empty description.
        QCOMPARE(qt::to_qstring(r.description.substr(0, r.description.find('\r'))), first_line);
        if (system < 0) {
            QCOMPARE(r.console_picture, std::string());
            QCOMPARE(r.web_picture, std::string());
        } else {
            const std::string n = std::to_string(system);
            QCOMPARE(r.console_picture, "system" + n + ".bmp");
            QCOMPARE(r.web_picture, "Data\\Server\\SvrRoot\\Images\\Resources\\system" + n + ".gif");
            // The type's pictures are copied into the root: the console BMP under
            // Data/Resources/Images and the web GIF under the site's image folder.
            QVERIFY(vv::test::exists(file("Data/Resources/Images/system" + n + ".bmp")));
            QVERIFY(vv::test::exists(file("Data/Server/SvrRoot/Images/Resources/system" + n + ".gif")));
            // The list shows the resource with its picture.
            QVERIFY(!m->list()->item(0)->icon().isNull());
        }
        QCOMPARE(m->list()->count(), 1);
        QCOMPARE(m->list()->item(0)->text(), name);
    }

    void third_meeting_room_is_proposed() {
        // With two meeting rooms stored, the proposed name is Meeting Room 3, and choosing the
        // type a second time must not move it on to 4.
        store_.save_resource(Resource{"Meeting Room", "Meeting Room 1", "", "", ""});
        store_.save_resource(Resource{"Meeting Room", "meeting room 2", "", "", ""});
        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        // Save stays disabled until a type is chosen.
        QVERIFY(!form->save_button()->isEnabled());
        QCOMPARE(form->title()->text(), QStringLiteral("Manage Resources - Add Resource"));
        QVERIFY(ui::choose_type(*form, QStringLiteral("Meeting Room")));
        QCOMPARE(form->name_edit()->text(), QStringLiteral("Meeting Room 3"));
        QVERIFY(ui::choose_type(*form, QStringLiteral("Meeting Room")));
        QCOMPARE(form->name_edit()->text(), QStringLiteral("Meeting Room 3"));
        QVERIFY(form->save_button()->isEnabled());
        QVERIFY(ui::unnamed_controls(m.get()).isEmpty());
    }

    void editing_keeps_type_and_web_picture() {
        auto m = manager();
        add_through_form(*m, QStringLiteral("Projector"));
        select_in_list(*m, QStringLiteral("Projector 1"));
        QTest::mouseClick(m->edit_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        QCOMPARE(form->title()->text(), QStringLiteral("Manage Resources - Edit Resource"));
        QCOMPARE(form->save_button()->text(), QStringLiteral("Ok"));
        // In edit mode the name and type are disabled; the description is then replaced, typed
        // with LF, and must be stored with CR LF while the type and both pictures stay.
        QVERIFY(!form->name_edit()->isEnabled());
        QVERIFY(!form->type_combo()->isEnabled());
        form->description_memo()->selectAll();
        type_into(form->description_memo(), QStringLiteral("Shelf 2\nAsk Ann"));
        QTest::mouseClick(form->save_button(), Qt::LeftButton); // no question when editing
        QTRY_VERIFY(!form->isVisible());

        const auto list = store_.list_resources();
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list[0].type, std::string("Projector"));
        QCOMPARE(list[0].web_picture, std::string("Data\\Server\\SvrRoot\\Images\\Resources\\system1.gif"));
        QCOMPARE(list[0].console_picture, std::string("system1.bmp"));
        QCOMPARE(list[0].description, std::string("Shelf 2\r\nAsk Ann"));
    }

    void same_name_asks_before_overwriting() {
        // The stored description old shows later whether the record was rewritten.
        store_.save_resource(Resource{"Book", "Book 1", "", "", "old"});
        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        QVERIFY(ui::choose_type(*m->form(), QStringLiteral("Book")));
        m->form()->name_edit()->setText(QStringLiteral("Book 1"));
        // The next message is answered No; the form must then stay open and the record unchanged.
        auto asked = ui::answer_next_message(false);
        QTest::mouseClick(m->form()->save_button(), Qt::LeftButton);
        QTRY_VERIFY(asked->seen);
        QCOMPARE(asked->caption, QStringLiteral("Overwrite?"));
        QVERIFY(m->form()->isVisible()); // not written: the form stays
        QCOMPARE(store_.list_resources().at(0).description, std::string("old"));
    }

    void names_the_form_refuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << ""
                               << "Resource Name Required";
        QTest::newRow("300 characters") << QString(300, QLatin1Char('n')) << "Resource Name Not Valid";
        QTest::newRow("tab") << "Room\t1"
                             << "Resource Name Not Valid";
    }
    void names_the_form_refuses() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        store_.save_resource(Resource{"Book", "Book 1", "", "", ""});
        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        QVERIFY(ui::choose_type(*form, QStringLiteral("Book")));
        form->name_edit()->setText(name);
        form->save_button()->setEnabled(true); // an empty name reaches the check too
        // The whole tree is recorded before saving, so any file written, even a picture, fails the
        // check.
        const auto before = tree(root_->path());
        auto seen = ui::answer_next_message();
        QTest::mouseClick(form->save_button(), Qt::LeftButton);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->caption, caption);
        if (name.isEmpty())
            QCOMPARE(seen->text, QStringLiteral("\n\r\n\rPlease enter a name for the resource, (eg. book1)"));
        QVERIFY(tree(root_->path()) == before);
    }

    void names_that_are_not_file_names_work() {
        auto m = manager();
        // Names holding a slash, a backslash or .. must be stored and booked without being taken
        // as paths.
        for (const QString& name : {QStringLiteral("Room 1/2"), QStringLiteral("a\\b"), QStringLiteral("..")})
            add_through_form(*m, QStringLiteral("User Defined"), name);
        QCOMPARE(store_.resource_names(), (std::vector<std::string>{"Room 1/2", "a\\b", ".."}));
        for (const auto& name : store_.resource_names()) {
            // Each booking goes into a free period, so it is stored, and each name ends up with
            // exactly one booking file.
            QCOMPARE(store_.add_booking_if_free(name, "Ann", "", at(2003, 7, 4, 9), at(2003, 7, 4, 10)),
                     resources::BookingOutcome::Stored);
            QCOMPARE(store_.booking_files(name).size(), std::size_t(1));
        }
        // Nothing was written outside the data tree's own folders.
        for (const auto& e : fs::recursive_directory_iterator(file("Data/Resources/MonthlyData")))
            QVERIFY(e.is_regular_file());
    }

    // ---- Pictures ----

    void loaded_pictures_are_copied_and_shrunk_data() {
        QTest::addColumn<QString>("file_name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("web");
        // The web copy keeps the source's bytes unchanged and is named resource0, with .gif for
        // the GIF row and .jpeg for the JPEG and PNG rows; the case of logo.GIF makes no
        // difference.
        QTest::newRow("gif") << "logo.GIF" << QByteArray("GIF") << "resource0.gif";
        QTest::newRow("jpeg") << "photo.jpg" << QByteArray("JPEG") << "resource0.jpeg";
        QTest::newRow("png as other") << "picture.png" << QByteArray("PNG") << "resource0.jpeg";
    }
    void loaded_pictures_are_copied_and_shrunk() {
        QFETCH(QString, file_name);
        QFETCH(QByteArray, format);
        QFETCH(QString, web);
        vv::test::TempDir pictures;
        const QString source = QString::fromStdString(pictures / file_name.toStdString());
        if (format == "GIF") {
            // Qt reads GIF pictures but cannot write them: a 1 by 1 GIF.
            vv::test::write_file(source.toStdString(),
                                 std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                             ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                             35));
        } else {
            // The other formats are made by Qt: a 64 by 48 red picture, which the console copy
            // later shrinks to 20 by 20.
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(source, format.constData()));
        }

        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        QVERIFY(ui::choose_type(*form, QStringLiteral("Book")));
        // The callback below moves the current folder away; after loading, the form must have set
        // it back to the install root.
        const QString folder_before = QDir::currentPath();
        // The callback runs on the next modal window, here the form's file dialog; it picks All
        // Files so every format is listed, then selects the file by typing its name.
        ui::on_next_modal([source](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->selectNameFilter(QStringLiteral("All Files (*)"));
            // The user goes to the folder and types the file's name.
            dialog->setDirectory(QFileInfo(source).absolutePath());
            QTest::qWait(100);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QFileInfo(source).fileName());
            QCOMPARE(dialog->selectedFiles(), QStringList{source});
            // Where the dialog browsed is no longer the install root.
            QDir::setCurrent(QFileInfo(source).absolutePath());
            // Accepting ends the dialog and hands the chosen file to the form.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        QTest::mouseClick(form->load_button(), Qt::LeftButton);
        QCOMPARE(QDir::currentPath(), folder_before);
        // The first loaded picture takes number 0, so both copies are named resource0.
        QCOMPARE(form->console_picture(), std::string("resource0.BMP"));
        QCOMPARE(qt::to_qstring(form->web_picture()), "Data\\Server\\SvrRoot\\Images\\Resources\\" + web);
        QCOMPARE(vv::test::read_file(file("Data/Server/SvrRoot/Images/Resources/" + web.toStdString())),
                 vv::test::read_file(source.toStdString()));
        const QImage shrunk(QString::fromStdString(file("Data/Resources/Images/resource0.BMP")), "BMP");
        // Whatever the source's size, the console copy is 20 by 20.
        QCOMPARE(shrunk.size(), QSize(20, 20));
        QVERIFY(!form->preview()->pixmap().isNull());

        QTest::mouseClick(form->save_button(), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        const auto stored = store_.list_resources().at(0);
        QCOMPARE(stored.console_picture, std::string("resource0.BMP"));
        QCOMPARE(qt::to_qstring(stored.web_picture), "Data\\Server\\SvrRoot\\Images\\Resources\\" + web);
        // The next picture takes the next number.
        QCOMPARE(store_.next_picture_number(), 1);
    }

    void reset_to_no_icon_clears_both_pictures() {
        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        QVERIFY(ui::choose_type(*form, QStringLiteral("Computer")));
        // Computer brings its system2 pictures, so the preview is filled before the reset.
        QVERIFY(!form->preview()->pixmap().isNull());
        QTest::mouseClick(form->reset_button(), Qt::LeftButton);
        QVERIFY(form->console_picture().empty());
        QVERIFY(form->web_picture().empty());
        QVERIFY(form->preview()->pixmap().isNull());
        QTest::mouseClick(form->save_button(), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        // Only the web picture is checked in the store; both fields were already seen empty in the
        // form.
        QCOMPARE(store_.list_resources().at(0).web_picture, std::string());
    }

    void pictures_that_are_refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size");
        // One row is a file named .gif whose bytes are no picture; the other is an empty file
        // grown to 50 MB of zero bytes by resize_file.
        QTest::newRow("not a picture") << QByteArray("GIF89a but not really") << qint64(0);
        QTest::newRow("50 MB") << QByteArray() << qint64(50) * 1024 * 1024;
    }
    void pictures_that_are_refused() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        vv::test::TempDir pictures;
        const std::string source = pictures / "picture.gif";
        vv::test::write_file(source, bytes.toStdString());
        if (size > 0)
            fs::resize_file(source, static_cast<std::uintmax_t>(size));

        auto m = manager();
        QTest::mouseClick(m->add_button(), Qt::LeftButton);
        Tresource_add* form = m->form();
        QVERIFY(ui::choose_type(*form, QStringLiteral("Book")));
        const auto before = tree(root_->path());
        auto seen = ui::answer_next_message();
        // The file is loaded directly, without the dialog. The refusal must name the file, write
        // nothing and keep the Book type's system5 picture.
        form->load_picture_file(QString::fromStdString(source));
        QVERIFY(seen->seen);
        QCOMPARE(seen->caption, QStringLiteral("Unable to Load Picture"));
        QVERIFY(seen->text.contains(QStringLiteral("picture.gif")));
        QVERIFY(tree(root_->path()) == before);
        QCOMPARE(form->console_picture(), std::string("system5.bmp")); // the type's picture stays
    }

    // ---- Manage panel ----

    void delete_resource_counts_its_bookings() {
        Tstatus_bar bar;
        auto m = manager(&bar);
        add_through_form(*m, QStringLiteral("Meeting Room"));
        add_through_form(*m, QStringLiteral("Meeting Room"));
        // Delete stays disabled while nothing is selected.
        QVERIFY(!m->delete_button()->isEnabled());
        // Two bookings fall in different months, July and August 2003, each in its own month file;
        // the question must count both.
        store_.add_booking("Meeting Room 1", "Ann", "", at(2003, 7, 4, 9), at(2003, 7, 4, 10));
        store_.add_booking("Meeting Room 1", "Bob", "", at(2003, 8, 4, 9), at(2003, 8, 4, 10));
        const std::string july =
            vv::test::read_file(file("Data/Resources/MonthlyData/rMeeting Room 1_y2003_m7"));

        select_in_list(*m, QStringLiteral("Meeting Room 1"));
        QVERIFY(m->delete_button()->isEnabled());
        // The first answer is No, to check the question and that nothing is deleted; the second
        // answer is Yes.
        auto no = ui::answer_next_message(false);
        QTest::mouseClick(m->delete_button(), Qt::LeftButton);
        QVERIFY(no->seen);
        QCOMPARE(no->caption, QStringLiteral("Delete Resource?"));
        QVERIFY(no->text.startsWith(QStringLiteral(
            "\n\r\n\rAre you sure you want to delete the resource \"Meeting Room 1\" from the Vuriruri?")));
        QVERIFY(no->text.contains(QStringLiteral("It holds 2 bookings")));
        QCOMPARE(store_.list_resources().size(), std::size_t(2));

        auto yes = ui::answer_next_message(true);
        QTest::mouseClick(m->delete_button(), Qt::LeftButton);
        QVERIFY(yes->seen);
        QCOMPARE(store_.resource_names(), std::vector<std::string>{"Meeting Room 2"});
        QCOMPARE(m->list()->count(), 1);
        // The status bar handed to the manager reports the deletion, and delete is disabled again
        // because the selection is gone.
        QCOMPARE(bar.message_text(), QStringLiteral("Resource Deleted."));
        QVERIFY(!m->delete_button()->isEnabled());
        // Its booking files stay.
        QCOMPARE(vv::test::read_file(file("Data/Resources/MonthlyData/rMeeting Room 1_y2003_m7")), july);
        QVERIFY(vv::test::exists(file("Data/Resources/MonthlyData/rMeeting Room 1_y2003_m8")));

        // A resource without bookings is asked about without a count.
        select_in_list(*m, QStringLiteral("Meeting Room 2"));
        auto plain = ui::answer_next_message(false);
        QTest::mouseClick(m->delete_button(), Qt::LeftButton);
        QVERIFY(!plain->text.contains(QStringLiteral("holds")));
    }

    void torn_list_shows_its_whole_records() {
        // Two whole records are followed by 400 bytes that can't make a third; list_torn shows
        // that the store sees the torn tail.
        const std::string two = resources::encode_resource(Resource{"Book", "One", "", "", ""}) +
                                resources::encode_resource(Resource{"Book", "Two", "", "", ""});
        vv::test::write_file(file(kList), two + std::string(400, 'x'));
        QVERIFY(store_.list_torn());
        auto m = manager();
        QCOMPARE(m->list()->count(), 2);
        const auto before = tree(root_->path());
        // The alert is expected once the bookings screen is shown. Both screens list the two whole
        // records, and nothing on disk changes.
        auto alert = ui::answer_next_message();
        auto s = std::make_unique<Tresource_layout>(nullptr);
        s->show();
        QVERIFY(alert->seen);
        QVERIFY(alert->text.contains(QStringLiteral("incomplete record")));
        QCOMPARE(s->menu()->picker()->count(), 2);
        QVERIFY(tree(root_->path()) == before);
    }

    // ---- Bookings screen ----

    void bookings_screen_shows_the_chosen_resource() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "system0.bmp", "", ""});
        store_.save_resource(Resource{"Book", "Book 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "Board", at(2003, 7, 8, 10), at(2003, 7, 8, 11));
        // A booking from 30 June 20:00 to 1 July 9:00 is stored in June's file yet must mark 1
        // July.
        store_.add_booking("Room 1", "Ann", "", at(2003, 6, 30, 20), at(2003, 7, 1, 9)); // from June
        store_.add_booking("Book 1", "Bob", "", at(2003, 7, 9, 10), at(2003, 7, 9, 11));
        auto s = bookings_screen();
        QVERIFY(s);
        QVERIFY(ui::unnamed_controls(s.get()).isEmpty());
        QComboBox* picker = s->menu()->picker();
        QCOMPARE(picker->count(), 2);
        QCOMPARE(picker->itemText(0), QStringLiteral("Room 1"));
        QVERIFY(!picker->itemIcon(0).isNull());
        QCOMPARE(s->current_resource(), std::string("Room 1"));
        QCOMPARE(s->planner()->first_day(), kMonday);
        QCOMPARE(s->planner()->day_count(), 5);
        // The planner shows only the chosen week, so the June-to-July booking, which ends before
        // that week, is no item; the one item is the 8 July booking.
        QCOMPARE(s->planner()->items().size(), std::size_t(1));
        QVERIFY(s->marked(QDate(2003, 7, 8)));
        QVERIFY(s->marked(QDate(2003, 7, 1))); // stored in June's file
        QVERIFY(!s->marked(QDate(2003, 7, 9)));
        QVERIFY(!s->menu()->edit_button()->isEnabled());
        // Book and edit start disabled because no slots or booking are selected yet.
        QVERIFY(!s->menu()->book_button()->isEnabled());

        // Another resource, chosen in the picker.
        picker->setCurrentIndex(1);
        // setCurrentIndex alone, without a user click, switches the screen and its day marks.
        QCOMPARE(s->current_resource(), std::string("Book 1"));
        QVERIFY(s->marked(QDate(2003, 7, 9)));
        QVERIFY(!s->marked(QDate(2003, 7, 8)));

        // The planner's menu and its shortcuts.
        QStringList menu;
        // Turns each action into its caption and shortcut, or a dash for a separator, so the order
        // is checked as well.
        for (QAction* a : s->planner()->actions())
            menu << (a->isSeparator() ? QStringLiteral("-")
                                      : a->text() + QLatin1Char(' ') + a->shortcut().toString());
        QCOMPARE(menu, QStringList({"Book Resource Ctrl+B", "Manage Resources Ctrl+M", "-", "Edit Ctrl+E",
                                    "Delete Ctrl+X"}));
        QCOMPARE(s->planner()->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    void bookings_next_to_and_against_others() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "", at(2003, 7, 7, 11), at(2003, 7, 7, 12));
        store_.add_booking("Room 1", "Bob", "", at(2003, 7, 8, 10, 30), at(2003, 7, 8, 12));
        auto s = bookings_screen();
        QVERIFY(s);

        // Slots 40 to 43 on Monday are 10:00 to 11:00 and end as Ann's booking starts, which is
        // allowed; the new booking is appended after the existing ones in the file.
        book_through_form(*s, 0, 40, 43, QStringLiteral("Cy")); // 10:00 - 11:00, next to Ann
        QTRY_VERIFY(s->planner()->isVisible());
        QCOMPARE(july(), (std::vector<Stored>{{"Ann", at(2003, 7, 7, 11), at(2003, 7, 7, 12)},
                                              {"Bob", at(2003, 7, 8, 10, 30), at(2003, 7, 8, 12)},
                                              {"Cy", at(2003, 7, 7, 10), at(2003, 7, 7, 11)}}));
        QCOMPARE(s->planner()->items().size(), std::size_t(3));
        // After a booking is stored, the form is cleared for the next one.
        QVERIFY(s->signout()->name_edit()->text().isEmpty());

        const std::string before = vv::test::read_file(file("Data/Resources/MonthlyData/rRoom 1_y2003_m7"));
        auto alert = ui::answer_next_message();
        // Tuesday 10:00 to 11:00 overlaps Bob's 10:30 to 12:00 and is refused; the file stays as
        // it was and the form stays open.
        book_through_form(*s, 1, 40, 43, QStringLiteral("Dee")); // 10:00 - 11:00, against Bob
        QTRY_VERIFY(alert->seen);
        QCOMPARE(alert->caption, QStringLiteral("Booking Conflict"));
        QCOMPARE(alert->text, QString::fromLatin1(kConflictText));
        QCOMPARE(vv::test::read_file(file("Data/Resources/MonthlyData/rRoom 1_y2003_m7")), before);
        QVERIFY(s->signout()->isVisible());
        QTest::mouseClick(s->signout()->cancel_button(), Qt::LeftButton);
        QVERIFY(s->planner()->isVisible());
        QCOMPARE(s->planner()->items().size(), std::size_t(3));

        // A week without a booking file: a booking there writes only itself.
        s->calendar()->select(QDate(2003, 9, 1), 5);
        QVERIFY(s->planner()->items().empty());
        // September 2003 has no file yet; booking Wednesday 3 September from 9:00 to 10:00 creates
        // it with that one booking.
        book_through_form(*s, 2, 36, 39, QStringLiteral("Eve"));
        QTRY_VERIFY(s->planner()->isVisible());
        QCOMPARE(store_.load_bookings(store_.booking_file_path("Room 1", 2003, 9)).size(), std::size_t(1));
        QVERIFY(s->marked(QDate(2003, 9, 3)));
    }

    void site_booking_survives_the_consoles_next_booking() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        auto s = bookings_screen();
        QVERIFY(s);
        QVERIFY(s->planner()->items().empty());

        // The site books Wednesday 14:00 - 15:00 while the console shows the week.
        const auto site =
            vv::test::run_cgi(*root_, "tandrix.exe", "page=nrb4",
                              "frm_resource_name=1&frm_fromdated=9&frm_fromdatem=6&frm_fromdatey=2003&frm_"
                              "fromtimeh=15&frm_fromtimem=0"
                              "&frm_todated=9&frm_todatem=6&frm_todatey=2003&frm_totimeh=16&frm_totimem=0"
                              "&frm_resource_signoutunder=Site&frm_resource_notes=web");
        // The site's form fields stand for Wednesday 9 July 14:00 to 15:00, the booking checked in
        // the file below; the screen isn't refreshed by it.
        QCOMPARE(site.exit_code, 0);
        QVERIFY(site.out.find("The booking was not made") == std::string::npos);
        QCOMPARE(s->planner()->items().size(), std::size_t(0)); // not seen yet

        // The console offers the same period, unaware of it: refused.
        auto alert = ui::answer_next_message();
        // Slots 56 to 59 are 14:00 to 15:00; the check on booking goes by the file rather than the
        // planner's items, so the site's booking refuses the console's.
        book_through_form(*s, 2, 56, 59, QStringLiteral("Console"));
        QTRY_VERIFY(alert->seen);
        QCOMPARE(alert->caption, QStringLiteral("Booking Conflict"));
        QTest::mouseClick(s->signout()->cancel_button(), Qt::LeftButton);

        // Another period of the same day is stored beside the site's booking.
        book_through_form(*s, 2, 36, 39, QStringLiteral("Console"));
        // Slots 36 to 39 give 9:00 to 10:00; the site's booking stays first in the file, and the
        // planner now shows both.
        QTRY_VERIFY(s->planner()->isVisible());
        QCOMPARE(july(), (std::vector<Stored>{{"Site", at(2003, 7, 9, 14), at(2003, 7, 9, 15)},
                                              {"Console", at(2003, 7, 9, 9), at(2003, 7, 9, 10)}}));
        QCOMPARE(s->planner()->items().size(), std::size_t(2));

        // Shown again after another page, the screen has the site's latest booking.
        s->hide();
        // Added while the screen is hidden; showing it again reloads the week, which gives three
        // items.
        store_.add_booking_if_free("Room 1", "Site 2", "", at(2003, 7, 10, 9), at(2003, 7, 10, 10));
        s->show();
        QCOMPARE(s->planner()->items().size(), std::size_t(3));
    }

    void move_onto_another_booking_is_put_back() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "", at(2003, 7, 7, 10), at(2003, 7, 7, 11));
        store_.add_booking("Room 1", "Bob", "", at(2003, 7, 7, 12), at(2003, 7, 7, 13));
        auto s = bookings_screen();
        QVERIFY(s);
        qt::DayPlanner* p = s->planner();
        // Eight slots make two hours as a screen offset, and half of that is one hour.
        const QPoint two_hours = p->slot_centre(0, 8) - p->slot_centre(0, 0);
        const std::string before = vv::test::read_file(file("Data/Resources/MonthlyData/rRoom 1_y2003_m7"));

        auto alert = ui::answer_next_message();
        const QPoint grip = p->item_rect(0).center();
        // Dragging Ann's 10:00 item two hours down lands it on Bob at 12:00; the move is refused,
        // the item returns to 10:00 and the file is unchanged.
        drag(p->viewport(), grip, grip + two_hours); // 12:00 - 13:00, onto Bob
        QTRY_VERIFY(alert->seen);
        QCOMPARE(alert->caption, QStringLiteral("Booking Conflict"));
        QCOMPARE(vv::test::read_file(file("Data/Resources/MonthlyData/rRoom 1_y2003_m7")), before);
        QCOMPARE(p->items().at(0).start, at(2003, 7, 7, 10));
        QCOMPARE(p->items().at(0).end, at(2003, 7, 7, 11));

        // Moved by an hour it touches Bob, which is allowed.
        drag(p->viewport(), p->item_rect(0).center(), p->item_rect(0).center() + two_hours / 2);
        // Ann moved to 11:00 to 12:00 ends where Bob starts and is rewritten in place, which keeps
        // her first in the file.
        QCOMPARE(july(), (std::vector<Stored>{{"Ann", at(2003, 7, 7, 11), at(2003, 7, 7, 12)},
                                              {"Bob", at(2003, 7, 7, 12), at(2003, 7, 7, 13)}}));
        QCOMPARE(p->items().at(0).start, at(2003, 7, 7, 11));
    }

    void edit_and_delete_a_booking() {
        Tstatus_bar bar;
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "Board\r\nmeeting", at(2003, 7, 8, 10), at(2003, 7, 8, 11));
        auto s = bookings_screen(&bar);
        QVERIFY(s);
        qt::DayPlanner* p = s->planner();

        auto none = ui::answer_next_message();
        // The action is enabled by hand so that it runs with nothing selected and must answer
        // Select item to edit.
        s->edit_action()->setEnabled(true);
        s->edit_action()->trigger();
        QVERIFY(none->seen);
        QCOMPARE(none->text, QStringLiteral("Select item to edit"));

        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->item_rect(0).center());
        // A click on the item selects it as item 0 and enables both edit and delete.
        QCOMPARE(p->selected_item(), 0);
        QVERIFY(s->menu()->edit_button()->isEnabled());
        QVERIFY(s->menu()->delete_button()->isEnabled());
        QTest::mouseClick(s->menu()->edit_button(), Qt::LeftButton);
        Tresource_signout* form = s->signout();
        QVERIFY(form->isVisible());
        QCOMPARE(form->from_text(), QStringLiteral("From 10:00 am - July 8, 2003"));
        QCOMPARE(form->name_edit()->text(), QStringLiteral("Ann"));
        // The stored CR LF notes show with LF in the memo and are stored again with CR LF after
        // the edit.
        QCOMPARE(form->notes_memo()->toPlainText(), QStringLiteral("Board\nmeeting"));
        form->name_edit()->selectAll();
        type_into(form->name_edit(), QStringLiteral("Ann Lee"));
        QTest::mouseClick(form->ok_button(), Qt::LeftButton);
        QCOMPARE(july(), (std::vector<Stored>{{"Ann Lee", at(2003, 7, 8, 10), at(2003, 7, 8, 11)}}));
        QCOMPARE(resources::booking_notes(
                     store_.load_bookings(store_.booking_file_path("Room 1", 2003, 7))[0].text),
                 std::string("Board\r\nmeeting"));

        // Delete: asked first; Cancel keeps it, the Delete key and OK remove it.
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->item_rect(0).center());
        auto no = ui::answer_next_message(false);
        QTest::mouseClick(s->menu()->delete_button(), Qt::LeftButton);
        QVERIFY(no->seen);
        QCOMPARE(no->caption, QStringLiteral("Delete Booking?"));
        QCOMPARE(no->text, QStringLiteral("\n\rAre you sure you want to delete the selected booking?"));
        QCOMPARE(july().size(), std::size_t(1));

        auto yes = ui::answer_next_message(true);
        s->activateWindow(); // the confirmation window had taken it
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        p->setFocus();
        // The Delete key in the planner takes the same path as the delete button, question
        // included.
        QTest::keyClick(p, Qt::Key_Delete);
        QTRY_VERIFY(yes->seen);
        QVERIFY(july().empty());
        QVERIFY(p->items().empty());
        // With its last booking gone, 8 July is no longer marked, and the status bar reports the
        // deletion.
        QVERIFY(!s->marked(QDate(2003, 7, 8)));
        QCOMPARE(bar.message_text(), QStringLiteral("Booking Deleted."));
    }

    void booking_removed_elsewhere_is_not_edited() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "", at(2003, 7, 8, 10), at(2003, 7, 8, 11));
        auto s = bookings_screen();
        QVERIFY(s);
        qt::DayPlanner* p = s->planner();
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->item_rect(0).center());
        // Meanwhile the file is replaced by one with another booking only.
        store_.save_bookings(store_.booking_file_path("Room 1", 2003, 7), {});
        // Bob lands in the emptied July file, so the selected item no longer matches any stored
        // booking.
        store_.add_booking("Room 1", "Bob", "", at(2003, 7, 9, 10), at(2003, 7, 9, 11));
        std::shared_ptr<ui::SeenMessage> told;
        // The Yes to the delete question then sets up the next answer, for the notice that the
        // booking changed; the file keeps only Bob, and the planner reloads to show him.
        auto yes = ui::answer_next_message(true, [&told] { told = ui::answer_next_message(); });
        QTest::mouseClick(s->menu()->delete_button(), Qt::LeftButton);
        QVERIFY(yes->seen);
        QVERIFY(told && told->seen);
        QVERIFY(told->text.contains(QStringLiteral("changed or removed elsewhere")));
        QCOMPARE(july(), (std::vector<Stored>{{"Bob", at(2003, 7, 9, 10), at(2003, 7, 9, 11)}}));
        QCOMPARE(p->items().size(), std::size_t(1));
    }

    void unreadable_booking_file_is_reported() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        store_.add_booking("Room 1", "Ann", "", at(2003, 8, 4, 10), at(2003, 8, 4, 11));
        // July's file is replaced by eight bytes the store can't read as bookings, while August's
        // file is left whole.
        vv::test::write_file(file("Data/Resources/MonthlyData/rRoom 1_y2003_m7"),
                             std::string("\x6e\0\0\0\x05\0\0\0", 8));
        const auto before = tree(root_->path());
        auto error = ui::answer_next_message();
        auto s = bookings_screen();
        QVERIFY(s);
        QTRY_VERIFY(error->seen);
        QCOMPARE(error->caption, QStringLiteral("Resource Bookings"));
        QVERIFY(s->planner()->items().empty());
        QVERIFY(s->marked(QDate(2003, 8, 4))); // the readable months still mark their days
        // Reporting the error writes nothing, so no file is repaired or removed.
        QVERIFY(tree(root_->path()) == before);
    }

    void manage_panel_from_the_strip() {
        store_.save_resource(Resource{"Meeting Room", "Room 1", "", "", ""});
        auto s = bookings_screen();
        QVERIFY(s);
        // The manage button swaps the planner for the manager panel.
        QTest::mouseClick(s->menu()->manage_button(), Qt::LeftButton);
        Tresource_manager* m = s->manager();
        QVERIFY(m->isVisible());
        QVERIFY(!s->planner()->isVisible());
        add_through_form(*m, QStringLiteral("Company Car"));
        // Company Car's proposed name is Vehical 1; View shows that resource's bookings, and the
        // picker now lists both resources.
        select_in_list(*m, QStringLiteral("Vehical 1"));
        QTest::mouseClick(m->view_button(), Qt::LeftButton);
        QVERIFY(s->planner()->isVisible());
        QCOMPARE(s->current_resource(), std::string("Vehical 1"));
        QCOMPARE(s->menu()->picker()->count(), 2);

        // Ctrl+M in the planner opens the panel again.
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        s->planner()->setFocus();
        // Ctrl+M needs the window active and the planner focused; after Done, the current resource
        // is Room 1 again.
        QTest::keyClick(s->planner(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(m->isVisible());
        QTest::mouseClick(m->done_button(), Qt::LeftButton);
        QCOMPARE(s->current_resource(), std::string("Room 1"));
    }

    // ---- Booking form ----

    void booking_form_period_lines_data() {
        QTest::addColumn<double>("when");
        QTest::addColumn<QString>("line");
        // The rows pass a DateTime's days value, which the test rebuilds as DateTime{when};
        // midnight shows as 12:00 am, 12:30 as 12:30 pm and 23:59 on the leap day 29 February 2004
        // as 11:59 pm.
        QTest::newRow("morning") << at(2003, 7, 4, 9, 5).days << "9:05 am - July 4, 2003";
        QTest::newRow("midnight") << at(2003, 12, 31, 0, 0).days << "12:00 am - December 31, 2003";
        QTest::newRow("noon") << at(2004, 1, 1, 12, 30).days << "12:30 pm - January 1, 2004";
        QTest::newRow("evening") << at(2004, 2, 29, 23, 59).days << "11:59 pm - February 29, 2004";
    }
    void booking_form_period_lines() {
        QFETCH(double, when);
        QFETCH(QString, line);
        QCOMPARE(qt::to_qstring(period_line(DateTime{when})), line);
    }

    void booking_form_fields() {
        Tresource_signout form;
        form.show();
        QVERIFY(ui::unnamed_controls(&form).isEmpty());
        // open shows the period and turns the CR LF notes into LF for the memo.
        form.open(at(2003, 7, 4, 9, 5), at(2003, 7, 4, 10, 0), "Bob", "For\r\nclient");
        QCOMPARE(form.from_text(), QStringLiteral("From 9:05 am - July 4, 2003"));
        QCOMPARE(form.to_text(), QStringLiteral("To   10:00 am - July 4, 2003"));
        QCOMPARE(form.notes_memo()->toPlainText(), QStringLiteral("For\nclient"));
        form.notes_memo()->setFocus();
        // Ctrl+End moves to the end of the memo so the typed LF and more are appended; notes then
        // gives CR LF throughout.
        QTest::keyClick(form.notes_memo(), Qt::Key_End, Qt::ControlModifier);
        type_into(form.notes_memo(), QStringLiteral("\nmore"));
        QCOMPARE(form.notes(), std::string("For\r\nclient\r\nmore"));
        QCOMPARE(form.signed_out_under(), std::string("Bob"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot; the moc
// include builds this file's Q_OBJECT test class.
QTEST_MAIN(ResourceConsoleTest)
#include "resource_console_test.moc"
