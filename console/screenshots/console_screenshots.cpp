// Takes the console's pictures for the documentation: run in an install root
// under a display (take_screenshots.sh uses Xvfb). Usage:
//   console_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QListWidget>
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

#include "console/directory/directory_config.h"
#include "console/directory/search_header.h"
#include "console/directory/search_list.h"
#include "console/quorl_u1_v1.h"
#include "console/screenshots/screenshot_parts.h"
#include "console/resources/resource_add.h"
#include "console/resources/resource_layout.h"
#include "console/resources/resource_manager.h"
#include "console/server_link.h"
#include "console/schedule/event_editors.h"
#include "console/schedule/schedule_layout.h"
#include "console/server/server_logs.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_month_calendar.h"
#include "schedule/schedule_data.h"
#include "platform/qt/qt_day_planner.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_month_calendar.h"
#include "resources/resource_store.h"

using namespace vv;
using namespace vv::console;
using vv::console::screenshots::click;
using vv::console::screenshots::shoot;

namespace {

// Sends one HTTP/1.0 GET to the local server and reads until the server stops answering, so the
// request is in the server's log before the logs screen is shot. If no connection is made within
// 2000 ms it returns silently; reading ends after 2000 ms with no data or when the socket closes.
void request(std::uint16_t port, const QByteArray& path, const QByteArray& agent, const QByteArray& referer = {}) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(2000)) return;
    QByteArray r = "GET " + path + " HTTP/1.0\r\nUser-Agent: " + agent + "\r\n";
    // The Referer header is sent only when one is given, so the log shows entries both with and
    // without a referrer.
    if (!referer.isEmpty()) r += "Referer: " + referer + "\r\n";
    // The extra CRLF is the empty line that ends the request headers.
    s.write(r + "\r\n");
    while (s.waitForReadyRead(2000)) s.readAll();
}

// A month of company events around `monday`, stored as the console stores them.
void write_schedule(QDate monday) {
    // Stores one event in the Console base: the typed text fields, the kind, and start and end
    // times built from whole hours of the given day.
    const auto add = [](QDate day, int h0, int h1, std::uint8_t kind,
                        std::vector<std::pair<std::string, std::string>> fields, const char* type) {
        schedule::append_event(Base::Console, schedule::event_text(type, fields), kind, qt::date_time_of(day, h0),
                               qt::date_time_of(day, h1));
    };
    using F = std::vector<std::pair<std::string, std::string>>;
    const auto timed = schedule::kTimedEvent;
    const auto all_day = schedule::kAllDayEvent;
    add(monday, 9, 10, timed,
        F{{"meetingtype", "General Meeting"}, {"with", "All staff"}, {"location", "Board Room 1"},
          {"notes", "Quarterly figures and the new office"}},
        "meeting");
    add(monday, 11, 12, timed,
        F{{"meetingtype", "Tele-Conference"}, {"with", "Sales team, Oslo office"}, {"location", "Room 3"}, {"notes", ""}},
        "meeting");
    // All-day events still pass hours, 0 to 2, because add always takes a start and an end time.
    add(monday.addDays(1), 0, 2, all_day, F{{"instructions", "Front desk, from 10 am"}, {"notes", ""}}, "payday");
    add(monday.addDays(1), 14, 16, timed, F{{"title", "Fire drill"}, {"notes", "Meet in the car park"}}, "other");
    add(monday.addDays(2), 0, 2, all_day, F{{"product", "Widget"}, {"version", "2.1"}, {"notes", "Press at noon"}},
        "prelease");
    add(monday.addDays(2), 10, 11, timed,
        F{{"meetingtype", "Face To Face"}, {"with", "Jane Doe (supplier)"}, {"location", "Lobby"}, {"notes", ""}},
        "meeting");
    add(monday.addDays(2), 13, 15, timed,
        F{{"meetingtype", "Document Share"}, {"with", "Design"}, {"location", "Room 2"}, {"notes", "Spring catalogue"}},
        "meeting");
    add(monday.addDays(4), 0, 2, all_day,
        F{{"partytype", "Going Away Party"}, {"location", "Canteen"}, {"time", "4 pm"}, {"notes", "For Tom"}}, "party");
    add(monday.addDays(8), 0, 2, all_day, F{{"holidayname", "Founders' Day"}, {"notes", "Office closed"}}, "holiday");
    add(monday.addDays(10), 15, 16, timed, F{{"title", "Team photo"}, {"notes", ""}}, "other");
    // addDays(-3) gives the Friday before, which lies outside the three days shown but inside the
    // month.
    add(monday.addDays(-3), 9, 10, timed, F{{"meetingtype", "Net Meeting"}, {"with", "IT"}, {"location", ""}, {"notes", ""}},
        "meeting");
}

// The bookings screen with a week of bookings of a resource, and the
// resource form proposing a Meeting Room.
void resource_shots(TForm1& f, const QString& out) {
    // Three resources are saved; only the Board Room receives the bookings below.
    const resources::ResourceStore store(Base::Console);
    store.save_resource({"Meeting Room", "Board Room", "system0.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system0.gif", "Location: Building 1"});
    store.save_resource({"Projector", "Projector 1", "system1.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system1.gif", ""});
    store.save_resource({"Company Car", "Pool Car", "system3.bmp",
                         "Data\\Server\\SvrRoot\\Images\\Resources\\system3.gif", ""});
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so on a Thursday (4) this adds -3 and
    // gives the Monday of the current week.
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
            // A half hour becomes minute 30: 10.5 gives 10:30 because 10.5 > 10, while 9 gives
            // 9:00.
            return qt::date_time_of(d, static_cast<int>(h), h > static_cast<int>(h) ? 30 : 0);
        };
        store.add_booking("Board Room", b.name, b.notes, at(b.from), at(b.to));
    }

    // The group's caption is clicked first to open it, then item 1 of group 3, which is the screen
    // that findChild expects below.
    QTest::mouseClick(f.bar()->caption_button(3), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(3, 1), Qt::LeftButton);
    auto* screen = f.findChild<Tresource_layout*>();
    // If that screen is absent, both resource pictures are skipped.
    if (!screen)
        return;
    // Five days from Monday, the week the bookings fill.
    screen->calendar()->select(monday, 5);
    screen->planner()->select_item(4);
    shoot(f, out + QStringLiteral("/console_resource_bookings.png"));

    screen->manage();
    QTest::mouseClick(screen->manager()->add_button(), Qt::LeftButton);
    Tresource_add* form = screen->manager()->form();
    form->type_combo()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so it is emitted by hand to make the form react as
    // if the first type had been picked.
    emit form->type_combo()->activated(0);
    shoot(f, out + QStringLiteral("/console_resource_form.png"));
}

} // namespace

// Exits with 2 when no output folder is given and with 1 when the window is never exposed; each
// shot prints its file path.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Set before any widget is built, so every picture uses the same font size.
    screenshots::use_picture_font();
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    CommandLine cl;
    {
        // The installed port when it is free, so the pictures show what users see.
        QTcpServer probe;
        // The probe can listen on 8080 only when the port is free, and it releases the port at the
        // end of the block so the console can take it; otherwise 0 is passed.
        cl.options.port_override = probe.listen(QHostAddress::LocalHost, 8080) ? 8080 : 0;
    }
    // htonl puts the address in network byte order.
    cl.options.address = htonl(0x7F000001);
    TForm1 f(cl);
    f.resize(1000, 600);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) return 1;
    // A short pause lets the window finish painting before the first shot.
    QTest::qWait(300);
    shoot(f, out + QStringLiteral("/console_about.png"));

    click(f, 0, 0);
    f.start_server();
    // Polls up to 100 times at 50 ms, about 5 s, then goes on even if the server is still not
    // online.
    for (int i = 0; i < 100 && f.server_state() != ServerState::Online; ++i) QTest::qWait(50);
    // The port actually in use is read back, since the override may be 0.
    const std::uint16_t port = f.server_link()->listening_port();
    const QByteArray browser = "Mozilla/5.0 (X11; Linux x86_64) Chromium";
    // Five requests of different kinds (a page, a CGI page with a referrer, a missing image,
    // another browser, a missing page) fill the log with varied entries.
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

    // The schedule: a month of events, three days shown; then the holiday
    // editor on a day with standard holidays.
    const QDate today = QDate::currentDate();
    // The first Monday on or after the 8th falls between the 8th and the 14th, so every event from
    // three days before to ten days after stays in this month.
    QDate monday(today.year(), today.month(), 8);
    while (monday.dayOfWeek() != 1) monday = monday.addDays(1);
    write_schedule(monday);
    // A larger window for the schedule and resource screens.
    f.resize(1240, 780);
    click(f, 2, 1);
    auto* schedule = f.findChild<Tschedule_layout*>();
    schedule->calendar()->select(monday, 3);
    schedule->day_view()->scroll_to_hour(8);
    shoot(f, out + QStringLiteral("/console_schedule.png"));
    const QDate christmas(today.year(), 12, 25);
    // Months are shown from October so that December is visible; the day view's range covers all
    // of Christmas Day before the holiday editor is opened.
    schedule->calendar()->show_months_from(QDate(today.year(), 10, 1));
    schedule->calendar()->select(christmas, 1);
    schedule->day_view()->select_range(qt::date_time_of(christmas), qt::date_time_of(christmas.addDays(1)));
    schedule->holiday_action()->trigger();
    // The first standard holiday is selected so that the list shows a highlighted entry.
    schedule->editor("holiday")->standard_list()->setCurrentRow(0);
    shoot(f, out + QStringLiteral("/console_schedule_holiday.png"));
    // The directory: a search of everyone with the first result's details shown.
    click(f, 1, 2);
    // The shot is taken even when the search screen is missing or returns no records.
    if (auto* search = f.findChild<Tsearch_list*>()) {
        QTest::mouseClick(search->header()->search_button(), Qt::LeftButton);
        // Details are opened only when the search found at least one record.
        if (!search->records().empty()) QTest::mouseClick(search->records().front()->details_button(), Qt::LeftButton);
    }
    shoot(f, out + QStringLiteral("/console_directory_search.png"));
    click(f, 1, 0);
    if (auto* settings = f.findChild<Tdirectory_config*>()) {
        settings->custom_names()->showPopup();
        settings->custom_names()->setCurrentIndex(1);
        settings->custom_names()->hidePopup();
    }
    shoot(f, out + QStringLiteral("/console_directory_settings.png"));
    // The resource screens come last and are shot at the enlarged 1240 by 780 size.
    resource_shots(f, out);
    f.close();
    return 0;
}
