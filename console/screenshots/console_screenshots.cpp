// Takes the console's pictures for the documentation: run in an install root
// under a display (take_screenshots.sh uses Xvfb). Usage:
//   console_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <arpa/inet.h>
#include <cstdio>

#include "console/quorl_u1_v1.h"
#include "console/resources/resource_add.h"
#include "console/resources/resource_layout.h"
#include "console/resources/resource_manager.h"
#include "console/server_link.h"
#include "console/server/server_logs.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_month_calendar.h"
#include "resources/resource_store.h"

using namespace vv;
using namespace vv::console;

namespace {

void request(std::uint16_t port, const QByteArray& path, const QByteArray& agent, const QByteArray& referer = {}) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(2000)) return;
    QByteArray r = "GET " + path + " HTTP/1.0\r\nUser-Agent: " + agent + "\r\n";
    if (!referer.isEmpty()) r += "Referer: " + referer + "\r\n";
    s.write(r + "\r\n");
    while (s.waitForReadyRead(2000)) s.readAll();
}

void shoot(TForm1& f, const QString& file) {
    QTest::qWait(400);
    f.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

void click(TForm1& f, int group, int item) {
    QTest::mouseClick(f.bar()->caption_button(group), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(group, item), Qt::LeftButton);
}

// The bookings screen with a week of bookings of a resource, and the
// resource form proposing a Meeting Room.
void resource_shots(TForm1& f, const QString& out) {
    const resources::ResourceStore store(Base::Console);
    store.save_resource({"Meeting Room", "Board Room", "system0.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif", "Location: Building 1"});
    store.save_resource({"Projector", "Projector 1", "system1.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system1.gif", ""});
    store.save_resource({"Company Car", "Pool Car", "system3.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system3.gif", ""});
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
        const auto at = [&](double h) {
            return qt::date_time_of(d, static_cast<int>(h), h > static_cast<int>(h) ? 30 : 0);
        };
        store.add_booking("Board Room", b.name, b.notes, at(b.from), at(b.to));
    }

    QTest::mouseClick(f.bar()->caption_button(3), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(3, 1), Qt::LeftButton);
    auto* screen = f.findChild<Tresource_layout*>();
    if (!screen)
        return;
    screen->calendar()->select(monday, 5);
    screen->planner()->select_item(4);
    shoot(f, out + QStringLiteral("/console_resource_bookings.png"));

    screen->manage();
    QTest::mouseClick(screen->manager()->add_button(), Qt::LeftButton);
    Tresource_add* form = screen->manager()->form();
    form->type_combo()->setCurrentIndex(0);
    emit form->type_combo()->activated(0);
    shoot(f, out + QStringLiteral("/console_resource_form.png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    CommandLine cl;
    {
        // The installed port when it is free, so the pictures show what users see.
        QTcpServer probe;
        cl.options.port_override = probe.listen(QHostAddress::LocalHost, 8080) ? 8080 : 0;
    }
    cl.options.address = htonl(0x7F000001);
    TForm1 f(cl);
    f.resize(1000, 600);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) return 1;
    QTest::qWait(300);
    shoot(f, out + QStringLiteral("/console_about.png"));

    click(f, 0, 0);
    f.start_server();
    for (int i = 0; i < 100 && f.server_state() != ServerState::Online; ++i) QTest::qWait(50);
    const std::uint16_t port = f.server_link()->listening_port();
    const QByteArray browser = "Mozilla/5.0 (X11; Linux x86_64) Chromium";
    request(port, "/index.html", browser);
    request(port, "/cgi-bin/homepage.exe", browser, "http://intranet/index.html");
    request(port, "/Images/System/missing.gif", browser, "http://intranet/cgi-bin/homepage.exe");
    request(port, "/help/help_sa_and_is.html", "Mozilla/5.0 (Windows NT 10.0) Firefox");
    request(port, "/no-such-page.html", browser);
    QTest::qWait(300);
    click(f, 0, 0);
    shoot(f, out + QStringLiteral("/console_status_online.png"));

    click(f, 0, 2);
    shoot(f, out + QStringLiteral("/console_appearance.png"));

    click(f, 0, 3);
    shoot(f, out + QStringLiteral("/console_logs.png"));

    resource_shots(f, out);
    f.close();
    return 0;
}
