// Prepares the site check of the resource screens: in the install root given
// as the argument, the administrator's steps on the real screens (offscreen)
// add a Meeting Room with a loaded GIF picture and book it from now for an
// hour (within today). Prints "BOOKED " and, tab-separated, the name, start and end
// (local ISO times) and ends with 0, or names the failing step and ends with 1.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "console/resources/resource_layout.h"
#include "console/resources/resource_manager.h"
#include "console/resources/resource_menu.h"
#include "console/resources/resource_signout.h"
#include "console/resources/tests/screen_driving.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_text.h"

using namespace vv;
using namespace vv::console;

namespace {

int fail(const char* step) {
    std::fprintf(stderr, "failed: %s\n", step);
    return 1;
}

// A 1 by 1 GIF picture.
const char kGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
    "\x02\x02\x44\x01\x00;";

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 || ::chdir(argv[1]) != 0)
        return fail("usage: console_site_seed INSTALL_ROOT");

    QTemporaryDir pictures;
    const QString gif = pictures.filePath(QStringLiteral("room.gif"));
    std::ofstream(gif.toStdString(), std::ios::binary).write(kGif, sizeof kGif - 1);

    // The resource, through the manage panel and the resource form.
    Tresource_manager manager(nullptr);
    manager.show();
    QTest::mouseClick(manager.add_button(), Qt::LeftButton);
    if (!test::choose_type(*manager.form(), QStringLiteral("Meeting Room")))
        return fail("choose the type");
    manager.form()->load_picture_file(gif);
    QTest::mouseClick(manager.form()->save_button(), Qt::LeftButton);
    if (manager.list()->count() != 1)
        return fail("add the resource");
    const QString name = manager.list()->item(0)->text();

    // The booking, through the bookings screen and the booking form.
    Tresource_layout screen(nullptr);
    screen.resize(900, 700);
    screen.show();
    if (screen.current_resource() != qt::from_qstring(name))
        return fail("choose the resource");
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const int from = (now.time().hour() * 60 + now.time().minute()) / 15 * 15;
    const int to = std::min(from + 60, 24 * 60 - 1);
    screen.planner()->select_range(qt::date_time_of(today, from / 60, from % 60),
                                   qt::date_time_of(today, to / 60, to % 60));
    QTest::mouseClick(screen.menu()->book_button(), Qt::LeftButton);
    if (!screen.signout()->isVisible())
        return fail("open the booking form");
    test::type_into(screen.signout()->name_edit(), QStringLiteral("Console Ann"));
    test::type_into(screen.signout()->notes_memo(), QStringLiteral("Quarterly review"));
    QTest::mouseClick(screen.signout()->ok_button(), Qt::LeftButton);
    if (screen.planner()->items().size() != 1)
        return fail("book the resource");

    const auto& item = screen.planner()->items().front();
    const auto iso = [](DateTime t) {
        const auto f = t.fields();
        return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute)).toString(Qt::ISODate);
    };
    std::printf("BOOKED %s\t%s\t%s\n", name.toLatin1().constData(), iso(item.start).toLatin1().constData(),
                iso(item.end).toLatin1().constData());
    return 0;
}
