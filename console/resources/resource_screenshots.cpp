// Takes the pictures of the resource screens for the documentation: run in
// an install root under a display (take_screenshots.sh shows how). Usage:
//   resource_screenshots OUTPUT_FOLDER
// Adds three resources and a week of bookings, then pictures the bookings
// screen and the resource form in the main window.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "console/quorl_u1_v1.h"
#include "console/resources/resource_add.h"
#include "console/resources/resource_layout.h"
#include "console/resources/resource_manager.h"
#include "console/resources/resource_menu.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_month_calendar.h"
#include "resources/resource_store.h"

using namespace vv;
using namespace vv::console;

namespace {

// Waits 400 ms for pending painting, then grabs the whole main window into the file, whose format
// follows its .png name, and prints the path on standard output.
void shoot(TForm1& f, const QString& file) {
    QTest::qWait(400);
    f.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

// Exits with 2 when no output folder is given and with 1 when the window is never exposed or no
// resource layout is found; it returns 0 after both pictures.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The 8-point font is set on the application before any window exists, so every widget built
    // later takes it.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    // Resources and bookings are written through the store into the install root the program runs
    // in; the web picture paths keep their backslashes as the records hold them.
    const resources::ResourceStore store(Base::Console);
    store.save_resource({"Meeting Room", "Board Room", "system0.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif", "Location: Building 1"});
    store.save_resource({"Projector", "Projector 1", "system1.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system1.gif", ""});
    store.save_resource({"Company Car", "Pool Car", "system3.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system3.gif", ""});
    // dayOfWeek runs from 1 on Monday to 7 on Sunday, so on a Thursday (4) this adds -3 days and
    // lands on that week's Monday.
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    struct Booking {
        int day;
        double from, to; // hours, half hours as .5
        const char *name, *notes;
    } week[] = {
        {0, 9, 10.5, "Ann Weber", "Sales meeting\r\nWith the new team"},
        {0, 14, 15, "Bob Meyer", "Interviews"},
        {1, 8.5, 12, "Clara Diaz", "Training\r\nProjector and laptop\r\nLunch at 12"},
        {2, 10, 11, "Ann Weber", "Customer call"},
        {2, 13, 17, "Dev Team", "Planning"},
        {3, 9, 9.5, "Eva Novak", "Stand-up"},
        {4, 11, 13, "Frank Li", "Board review\r\nQuarterly figures"},
    };
    for (const auto& b : week) {
        const QDate d = monday.addDays(b.day);
        // Any fractional hour becomes half past: 10.5 gives 10:30 and 9 gives 9:00. Every booking
        // of the week goes to Board Room.
        const auto at = [&](double h) {
            return qt::date_time_of(d, static_cast<int>(h), h > static_cast<int>(h) ? 30 : 0);
        };
        store.add_booking("Board Room", b.name, b.notes, at(b.from), at(b.to));
    }

    TForm1 f{CommandLine{}};
    f.resize(1000, 640);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        return 1;
    // Clicks caption 3 of the group bar and then item 1 under it, which must bring up a resource
    // layout inside the main window.
    QTest::mouseClick(f.bar()->caption_button(3), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(3, 1), Qt::LeftButton);
    auto* screen = f.findChild<Tresource_layout*>();
    if (!screen)
        return 1;
    // Selects five days from Monday and planner item 4 before the first picture is taken.
    screen->calendar()->select(monday, 5);
    screen->planner()->select_item(4);
    shoot(f, out + QStringLiteral("/console_resource_bookings.png"));

    screen->manage();
    QTest::mouseClick(screen->manager()->add_button(), Qt::LeftButton);
    Tresource_add* form = screen->manager()->form();
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted by hand to make the form react to the type.
    form->type_combo()->setCurrentIndex(0);
    emit form->type_combo()->activated(0);
    shoot(f, out + QStringLiteral("/console_resource_form.png"));
    f.close();
    return 0;
}
