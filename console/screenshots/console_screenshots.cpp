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

#include "console/directory/directory_config.h"
#include "console/directory/search_header.h"
#include "console/directory/search_list.h"
#include "console/quorl_u1_v1.h"
#include "console/server_link.h"
#include "console/server/server_logs.h"
#include "platform/qt/qt_group_bar.h"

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

    // The directory: a search of everyone with the first result's details shown.
    click(f, 1, 2);
    if (auto* search = f.findChild<Tsearch_list*>()) {
        QTest::mouseClick(search->header()->search_button(), Qt::LeftButton);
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
    f.close();
    return 0;
}
