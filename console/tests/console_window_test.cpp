// The console driven as its user meets it: the real main window and screens,
// offscreen, in a temporary install root, with the real web server on a
// loopback port.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "console/content_figures.h"
#include "console/tests/modal_windows.h"
#include "console/tests/wheel_turns.h"
#include "console/form_image.h"
#include "console/help/help_about.h"
#include "console/message_windows.h"
#include "console/help/help_layout.h"
#include "console/quorl_u1_v1.h"
#include "console/server/server_appearance.h"
#include "console/server/server_config.h"
#include "console/server_link.h"
#include "console/server/server_logs.h"
#include "console/server/server_status.h"
#include "console/splash_form.h"
#include "console/status_bar.h"
#include "console/tests/modal_windows.h"
#include "console/server/tesmon_webcolorselect.h"
#include "console/server/tesmon_webfontcombobox.h"
#include "console/tests/accessible_names.h"
#include "foundation/data_paths.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "foundation/time_items.h"
#include "platform/autostart.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_single_instance.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_web_colour_dialog.h"
#include "console/tests/console_root.h"
#include "testsupport/testsupport.h"
#include "webserver/running_server.h"

using namespace vv;
using namespace vv::console;
namespace a11y = vv::test;
using vv::test::answer_next_message;
using vv::test::on_next_modal;
using vv::test::SeenMessage;
using vv::test::wheel_over;

namespace {

// Reads the settings file's raw bytes straight from the install root and skips the settings store.
// Tests take this text before and after an action and compare it whole, to prove the action
// rewrote nothing.
std::string ini(const test::InstallRoot& root, const char* name) { return test::read_file(root.ini(name)); }

// Clears the store before reading so the value comes from disk, not from a copy the store read
// earlier. A check made right after a screen writes therefore sees what actually reached the file.
std::string setting(const char* file, const char* key) {
    reset_settings_store();
    return setting_in(settings_path(Base::Console, file), key);
}

// Answers every message window (and any other dialog) with OK while it
// lives, and remembers what each said.
class MessageCounter {
public:
    // Polls every 10 ms instead of waiting for a signal. A modal dialog runs its own event loop,
    // and the timer keeps firing inside that loop, so each dialog is answered while the code that
    // opened it is still blocked.
    MessageCounter() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog that is built but not yet shown is skipped here. A later tick answers it
            // once it is visible.
            if (!d || !d->isVisible()) return;
            const auto* t = d->findChild<QLabel*>(QStringLiteral("text"));
            // Records "caption: text". The text part is empty when the dialog has no label named
            // "text". Tests mostly count these entries to prove exactly one message appeared.
            seen << d->windowTitle() + QStringLiteral(": ") + (t ? t->text().trimmed() : QString());
            // Accepting closes the dialog with OK. The code that opened it then returns and goes
            // on as if the user had pressed OK.
            d->accept();
        });
        timer_.start(10);
    }
    // Public so a test can read its size while the counter is still alive. Entries are only ever
    // appended.
    QStringList seen;

private:
    // Lives and dies with the counter. Tests place a counter in its own block, so answering stops
    // exactly where the block ends.
    QTimer timer_;
};

// The captions that label a control for assistive technology.
QStringList labels_of(QWidget* w) {
    // Asks Qt's accessibility layer for the control's interface and gathers the Name of each
    // object that labels it. A QLabel whose buddy is the control is the usual source, so a correct
    // caption gives a one-entry list.
    QStringList out;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    for (const auto& [other, relation] : a->relations(QAccessible::Label)) out << other->text(QAccessible::Name);
    return out;
}

// The contrast of two colours as the web's accessibility guidelines measure it.
double contrast(const QColor& a, const QColor& b) {
    auto lum = [](const QColor& c) {
        // Converts a gamma-encoded channel in 0..1 to linear light. Small values are divided by
        // 12.92; larger values follow the 2.4 power curve.
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    // The order of the two arguments does not matter, because max and min choose the lighter and
    // darker colour.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Returns the state as an int so that QCOMPARE compares it with int(ServerState::...) as two plain
// numbers.
int state_of(const TForm1& f) { return static_cast<int>(f.server_state()); }

CommandLine loopback(int port = 0) {
    CommandLine cl;
    cl.options.port_override = port;
    cl.options.address = htonl(0x7F000001);
    return cl;
}

// Sends a bare HTTP/1.0 GET and returns everything received. An empty result means the connection
// failed within 3 s, which is what the test after closing the window expects.
QByteArray http_get(std::uint16_t port, const char* path) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(3000)) return {};
    s.write(QByteArray("GET ") + path + " HTTP/1.0\r\n\r\n");
    QByteArray reply;
    while (s.waitForReadyRead(3000)) reply += s.readAll();
    return reply;
}

} // namespace

// QtTest runs each private slot as a test and calls init before it and cleanup after it, once per
// data row for data-driven tests. Each case therefore gets its own install root and settings.
class ConsoleWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vv::test::ConsoleRoot> root_;

    // Creates the main window, shows it and waits until it is on screen. It then polls up to 100
    // times at 10 ms, about one second, for the window to reach outer page 5, the page the console
    // opens on. It returns null only if the window never appears; callers check the page
    // themselves.
    std::unique_ptr<TForm1> open_window(CommandLine cl = loopback()) {
        auto f = std::make_unique<TForm1>(std::move(cl));
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        // The loop stops as soon as page 5 is current, so a window that is already there costs no
        // wait.
        for (int i = 0; i < 100 && f->outer_page() != 5; ++i) QTest::qWait(10);
        return f;
    }

private slots:
    void init() {
        // A fresh root for each test. It becomes the current folder, and its settings store starts
        // empty.
        root_ = std::make_unique<vv::test::ConsoleRoot>();
        // Log limits that later tests rely on. Access and error logs are on with 500 lines, the
        // referer log is off, and the agent log keeps 3 lines. With 500, a burst of 10000 access
        // lines keeps only the last 500.
        vv::test::write_file(root_->ini("server_logs_config.dat"),
                         vv::test::settings_bytes({{"loglog1", "TRUE"}, {"log1max", "500"}, {"loglog2", "TRUE"},
                                               {"log2max", "500"}, {"loglog3", "FALSE"}, {"log3max", "10"},
                                               {"loglog4", "TRUE"}, {"log4max", "3"}}));
        ::setenv("XDG_CONFIG_HOME", (*root_ / "xdg").c_str(), 1);
    }

    void cleanup() {
        // Destroying the root gives back the earlier current folder and forgets the settings read
        // during the test.
        root_.reset();
    }

    // ---- Navigation ----

    void navigation_data() {
        // group and item locate a button in the side bar. outer and inner are the page pair it
        // must open. help is the status-bar text it must show; an empty value means the item has
        // none and the group's text must remain.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<QString>("help");
        // The empty string marks rows whose item has no help text of its own.
        const QString none;
        QTest::newRow("Server Status") << 0 << 0 << 4 << 0
                                       << "The server status must be Online in order for your employees to use your Vuriruri.";
        QTest::newRow("Server Configuration")
            << 0 << 1 << 4 << 1
            << "If you don't want manually start your Vuriruri server each time, you can set it to start when you start this computer.";
        QTest::newRow("Appearance")
            << 0 << 2 << 4 << 2
            << "Server Appearance controls the color and style of your site.  You can also specify your company logo here.";
        QTest::newRow("Logs") << 0 << 3 << 4 << 3 << none;
        // The bar's order and the pages' order differ. For example, group 1 item 0 lands on outer
        // 0 inner 3, while group 1 item 2 lands on outer 0 inner 0. The table pins this mapping.
        QTest::newRow("Directory Configuration") << 1 << 0 << 0 << 3 << none;
        QTest::newRow("Add Employee") << 1 << 1 << 0 << 2 << none;
        QTest::newRow("Search Directory") << 1 << 2 << 0 << 0
                                          << "To view a list of all your employees click the search button with an empty form.";
        QTest::newRow("Schedule Configuration") << 2 << 0 << 1 << 1 << none;
        QTest::newRow("Company Schedule") << 2 << 1 << 1 << 0 << none;
        QTest::newRow("Resources Configuration") << 3 << 0 << 2 << 0 << none;
        QTest::newRow("Manage Resources")
            << 3 << 1 << 2 << 1
            << "Select the resource you are interested in from the drop down list at the top left of this section.";
        QTest::newRow("Online Configuration") << 4 << 0 << 3 << 1 << none;
        QTest::newRow("Online Manage") << 4 << 1 << 3 << 0 << none;
        // Group 5 maps to outer page 5, the same page the console opens on. inner 1 is the About
        // page that navigation checks first.
        QTest::newRow("About") << 5 << 0 << 5 << 1 << none;
        QTest::newRow("Help") << 5 << 1 << 5 << 0 << none;
        QTest::newRow("Credits") << 5 << 2 << 5 << 3 << none;
    }

    void navigation() {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(QString, help);
        // Each data row opens its own window in its own root, so rows do not affect one another.
        auto f = open_window();
        QVERIFY(f);
        // The console opens on the About page with its welcome message.
        QCOMPARE(f->outer_page(), 5);
        QCOMPARE(f->inner_page(), 1);
        QCOMPARE(f->status_bar()->message_text(),
                 QStringLiteral("Welcome to your Vuriruri-Veltrane!  The 5 minute Vuriruri solution."));
        // Clear the message through a group without help of its own? Every group
        // has one; an item without help leaves the group's text.
        QTest::mouseClick(f->bar()->caption_button(group), Qt::LeftButton);
        QCOMPARE(f->bar()->open_group_index(), group);
        // Captured here so that rows with empty help can expect the group's text to remain after
        // the item click.
        const QString group_help = f->status_bar()->message_text();
        QVERIFY(!group_help.isEmpty());
        QToolButton* b = f->bar()->item_button(group, item);
        QVERIFY(b->isVisible());
        // The item click must set both page levels and the status text.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f->outer_page(), outer);
        QCOMPARE(f->inner_page(), inner);
        QCOMPARE(f->status_bar()->message_text(), help.isEmpty() ? group_help : help);
        // The screen fills its page.
        QWidget* screen = f->current_screen();
        QVERIFY(screen->isVisible());
        // Equal sizes mean the layout stretched the screen over its whole page.
        QCOMPARE(screen->size(), screen->parentWidget()->size());
        // Exactly one group is open.
        for (int g = 0; g < f->bar()->group_count(); ++g)
            QCOMPARE(f->bar()->item_button(g, 0)->isVisible(), g == group);
    }

    void group_help_messages() {
        auto f = open_window();
        QVERIFY(f);
        // Help texts for groups 0 to 4. Group 5 is not clicked here, because its first item is
        // About and its text is checked elsewhere.
        const char* expected[5] = {
            "The Vuriruri Server menu lets you control your Vuriruris physical properties such as appearance and network settings.",
            "The Employee Directory menu lets you manage entries in your company directory, and what information is displayed on your Vuriruri.",
            "The Company Schedule menu allows you to control what events are scheduled, and which ones are displayed on your Vuriruri.",
            "The Company Resource menu lets you manage your physical company resources, such as meeting rooms or technology.",
            "The Online Resource menu lets you keep track of all your companies computer documents and files."};
        for (int g = 0; g < 5; ++g) {
            QTest::mouseClick(f->bar()->caption_button(g), Qt::LeftButton);
            QCOMPARE(f->status_bar()->message_text(), QString::fromLatin1(expected[g]));
            // Each group message comes with the help picture in the status bar.
            QVERIFY(f->status_bar()->picture_shown());
        }
        // Clearing the message hides the picture too, so the two always appear and disappear
        // together.
        f->status_bar()->clear_message();
        QCOMPARE(f->status_bar()->message_text(), QString());
        QVERIFY(!f->status_bar()->picture_shown());
    }

    void unreadable_pictures_are_left_out() {
        // A broken help picture: help messages are not shown; nothing else suffers.
        vv::test::write_file(*root_ / "Data/ProgData/Images/System_statusbar_help.bmp", "BM broken");
        // Ten bytes of 0xFF in place of a bar icon.
        vv::test::write_file(*root_ / "Data/ProgData/Images/System_bar_server_config.bmp", std::string(10, '\xFF'));
        auto f = open_window();
        QVERIFY(f);
        const QString welcome = f->status_bar()->message_text();
        QTest::mouseClick(f->bar()->caption_button(0), Qt::LeftButton);
        // Because the help picture cannot be read, the group click shows no help message and the
        // welcome text stays.
        QCOMPARE(f->status_bar()->message_text(), welcome);
        // Even when its file is unreadable, the item button still gets an icon.
        QVERIFY(!f->bar()->item_button(0, 1)->icon().isNull()); // a stand-in icon
        // Error messages do not depend on the help picture, so they still show.
        f->status_bar()->set_error_message("Unable to bind");
        QCOMPARE(f->status_bar()->message_text(), QStringLiteral("Unable to bind"));
    }

    void a_second_instance_raises_the_first() {
        // The instance name comes from a key and the install-root path. Two installs in different
        // folders therefore get different names and do not block each other, as the next check
        // shows.
        const QString name = qt::SingleInstance::name_for(QStringLiteral("console-test"), QString::fromStdString(root_->path()));
        QVERIFY(name != qt::SingleInstance::name_for(QStringLiteral("console-test"), QStringLiteral("/elsewhere")));
        qt::SingleInstance first(name);
        // The first holder claims the name. The second cannot claim it and instead asks the holder
        // to come to the front.
        QVERIFY(first.claim());
        int raised = 0;
        connect(&first, &qt::SingleInstance::raise_requested, [&] { ++raised; });
        qt::SingleInstance second(name);
        QVERIFY(!second.claim());
        // QTRY because the request reaches the first instance through the event loop, not during
        // the call to claim.
        QTRY_COMPARE(raised, 1);
    }

    void message_and_confirmation_windows() {
        auto f = open_window();
        QVERIFY(f);
        // The confirmation window: OK answers true, Cancel and the close box false.
        const struct {
            const char* button; // nullptr: the close box
            bool answer;
        } cases[] = {{"ok", true}, {"cancel", false}, {nullptr, false}};
        for (const auto& c : cases) {
            const char* button = c.button;
            // The handler runs when the next modal window opens inside confirm. button is captured
            // by value, since the loop variable changes before later iterations.
            on_next_modal([button](QWidget* w) {
                // The fixed layout is 500×160, with OK on the right at x 340 and Cancel to its
                // left at x 185, each 135×30.
                QCOMPARE(w->size(), QSize(500, 160));
                QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("ok"))->geometry(), QRect(340, 90, 135, 30));
                QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cancel"))->geometry(), QRect(185, 90, 135, 30));
                if (button) QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
                else w->close();
            });
            // confirm blocks until the handler answers. Its return value is compared with the
            // case's expected answer.
            QCOMPARE(confirm("\r\nDelete it?", "Delete", kAlertPicture), c.answer);
        }
        // The message window: one button, the text word-wrapped, caption as given.
        auto seen = std::make_shared<SeenMessage>();
        on_next_modal([seen](QWidget* w) {
            seen->caption = w->windowTitle();
            seen->text = w->findChild<QLabel*>(QStringLiteral("text"))->text();
            // A message window has OK only; there is no cancel button.
            QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cancel")));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        });
        // The text is a byte string in the console's single-byte encoding. The label must show the
        // byte 0xE9 as é, matching the conversion test below.
        show_message("Caf\xE9 is open", "Notice", kInfoPicture);
        QCOMPARE(seen->caption, QStringLiteral("Notice"));
        QCOMPARE(seen->text, QStringLiteral("Caf\u00e9 is open"));
    }

    // ---- The first-run guide ----

    void guide_steps() {
        auto f = open_window();
        QVERIFY(f);
        Thelp_about* about = f->help_about();
        // The guide starts at step 0, meaning it is not running.
        QCOMPARE(about->guide_step(), 0);
        QTest::mouseClick(f->bar()->caption_button(5), Qt::LeftButton);
        // Clicks the centre of step 1's area on the About page. This starts step 1 and opens group
        // 0, where that step's screen is.
        QTest::mouseClick(about, Qt::LeftButton, {}, about->step_area(1).center());
        QCOMPARE(about->guide_step(), 1);
        QCOMPARE(f->bar()->open_group_index(), 0);
        // Step 1 leads to the settings screen, which offers the way to step 2.
        QTest::mouseClick(f->bar()->item_button(0, 1), Qt::LeftButton);
        // On step 1 the settings screen shows a link named "guideLink" that leads on to the next
        // step.
        QVERIFY(f->server_config()->guide_link_shown());
        QLabel* link2 = f->server_config()->findChild<QLabel*>(QStringLiteral("guideLink"));
        QTest::mouseClick(link2, Qt::LeftButton);
        // Following the link returns to About (outer 5, inner 1) with the guide on step 2.
        QCOMPARE(f->outer_page(), 5);
        QCOMPARE(f->inner_page(), 1);
        QCOMPARE(about->guide_step(), 2);
        // Step 2 leads to the appearance screen and on to step 3.
        QTest::mouseClick(f->bar()->item_button(0, 2), Qt::LeftButton);
        Tserver_appearance* appearance = f->server_appearance()->screen();
        QVERIFY(appearance->guide_link_shown());
        QTest::mouseClick(appearance->findChild<QLabel*>(QStringLiteral("guideLink")), Qt::LeftButton);
        // The appearance screen's link advances to step 3 and again lands on the About page.
        QCOMPARE(about->guide_step(), 3);
        QCOMPARE(f->inner_page(), 1);
        // Away from the guide the links are gone; a group click ends the guide.
        QTest::mouseClick(f->bar()->caption_button(0), Qt::LeftButton);
        // A group caption click ends the guide. The screens opened afterwards no longer show their
        // links.
        QCOMPARE(about->guide_step(), 0);
        QTest::mouseClick(f->bar()->item_button(0, 1), Qt::LeftButton);
        QVERIFY(!f->server_config()->guide_link_shown());
        QTest::mouseClick(f->bar()->item_button(0, 2), Qt::LeftButton);
        QVERIFY(!appearance->guide_link_shown());
        // Opening About resets the step as well.
        about->set_guide_step(2);
        QTest::mouseClick(f->bar()->caption_button(5), Qt::LeftButton);
        // The step is set again after the caption click, because that click alone already resets
        // it. This way only the About item click below can explain the final 0.
        about->set_guide_step(2);
        QTest::mouseClick(f->bar()->item_button(5, 0), Qt::LeftButton);
        QCOMPARE(about->guide_step(), 0);
    }

    void help_page_shows_the_help_file() {
        auto f = open_window();
        QVERIFY(f);
        // The help file is written after the window opens and before Help is clicked. So the page
        // is read when the item is opened, not at start.
        vv::test::write_file(*root_ / "Data/Server/SvrRoot/help/help_sa_and_is.html",
                         "<html><body><h1>Console help</h1><p>Start here.</p></body></html>");
        QTest::mouseClick(f->bar()->caption_button(5), Qt::LeftButton);
        QTest::mouseClick(f->bar()->item_button(5, 1), Qt::LeftButton);
        // QTRY because the browser may load the file after the click returns.
        QTRY_VERIFY(f->help_layout()->browser()->toPlainText().contains(QStringLiteral("Console help")));
        // The source is the absolute path inside the install root, built from the folder that is
        // current during the test.
        QCOMPARE(f->help_layout()->browser()->source().toLocalFile(),
                 QString::fromStdString(root_->path()) + QStringLiteral("/Data/Server/SvrRoot/help/help_sa_and_is.html"));
    }

    // ---- Starting and stopping ----

    void start_and_stop_from_the_status_screen() {
        auto f = open_window();
        QVERIFY(f);
        Tserver_status* status = f->server_status();
        Tserver_config* config = f->server_config();
        // The texts keep their padding spaces; the comparisons include them.
        QCOMPARE(status->start_button()->text(), QStringLiteral("  Start Server  "));
        QCOMPARE(f->status_bar()->state_text(), QStringLiteral("Offline"));
        QVERIFY(status->lines().first().startsWith(QStringLiteral("Files Sent : ")));
        // The address to give to users: the computer's first address and the configured port.
        QCOMPARE(status->connect_address(),
                 QStringLiteral("http://%1:8080/index.html").arg(QString::fromStdString(local_address())));
        QVERIFY(config->port_edit()->isEnabled());

        // Clicking Start changes the state to Starting at once, before the server is up. The same
        // button then reads Cancel, and the port cannot be edited.
        QTest::mouseClick(status->start_button(), Qt::LeftButton);
        QCOMPARE(state_of(*f), int(ServerState::Starting));
        QCOMPARE(status->start_button()->text(), QStringLiteral("  Cancel  "));
        QVERIFY(!config->port_edit()->isEnabled());
        QVERIFY(!config->port_note()->isHidden());
        QCOMPARE(config->port_note()->text(), QStringLiteral("(stop server to modify port number)"));
        // Reaching Online takes real binding work, so the wait allows up to 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Online), 15000);
        QCOMPARE(f->status_bar()->state_text(), QStringLiteral("Online"));
        QCOMPARE(status->start_button()->text(), QStringLiteral("  Stop Server  "));
        QVERIFY(!config->port_edit()->isEnabled());
        QVERIFY(status->lines().contains(QStringLiteral("Transferring : No")));
        QVERIFY(status->lines().first().startsWith(QStringLiteral("Server Running on Computer : \\\\")));

        // A browser's request reaches the counter and the access log.
        const std::uint16_t port = f->server_link()->listening_port();
        // Once online, the link reports the port the server actually listens on. This port
        // replaces the 8080 shown before the start.
        QVERIFY(port != 0);
        // The command line chose the port: the screen shows the one really used.
        QVERIFY(status->lines().contains(QStringLiteral("Server Port : %1").arg(port)));
        // It listens on the loopback address only: that is the address shown.
        QVERIFY(status->lines().contains(QStringLiteral("Server Running on IP : 127.0.0.1")));
        QCOMPARE(status->connect_address(), QStringLiteral("http://127.0.0.1:%1/index.html").arg(port));
        // The counter rises by one for each page served. QTRY is used because the count arrives
        // after the reply.
        const std::int64_t before = status->counter();
        QVERIFY(http_get(port, "/index.html").startsWith("HTTP/1.0 200"));
        QTRY_COMPARE(status->counter(), before + 1);
        // View 1 is the access log. Its newest line must name the requested path.
        QTRY_VERIFY(f->server_logs()->view(1)->line_count() >= 1);
        QVERIFY(QString::fromStdString(f->server_logs()->view(1)->lines().back()).contains(QStringLiteral("/index.html")));
        // The server's own line of a 404 shows its status bold red, without markers.
        QVERIFY(http_get(port, "/no~such%25page.html").startsWith("HTTP/1.0 404"));
        qt::LineView* access = f->server_logs()->view(1);
        QTRY_VERIFY(QString::fromStdString(access->lines().back()).contains(QStringLiteral("no~such")));
        // Takes the coloured runs of the last access line, which is this 404 request.
        const auto runs = access->runs(access->line_count() - 1);
        QVERIFY(std::any_of(runs.begin(), runs.end(), [](const qt::TextRun& r) {
            return r.text == "404 (Not Found)" && r.bold && r.colour == QColor(255, 0, 0);
        }));
        // The server logs the decoded path; its "~" and "%" are shown as they are.
        QVERIFY(access->shown_text(access->line_count() - 1).contains(QStringLiteral("/no~such%page.html")));
        // The status markers are stripped from the shown text. "%404" may not appear, which proves
        // that the decoded "%" in the path did not pair up with the status marker.
        QVERIFY(!access->shown_text(access->line_count() - 1).contains(QStringLiteral("%404")));

        // Stopping also happens in steps. The state is Stopping at once, and the port edit comes
        // back only when the state is Offline.
        QTest::mouseClick(status->start_button(), Qt::LeftButton);
        QCOMPARE(state_of(*f), int(ServerState::Stopping));
        QCOMPARE(f->status_bar()->state_text(), QStringLiteral("Stopping"));
        QVERIFY(!config->port_edit()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Offline), 15000);
        QCOMPARE(f->status_bar()->state_text(), QStringLiteral("Offline"));
        QVERIFY(config->port_edit()->isEnabled());
        QVERIFY(config->port_note()->isHidden());

        // Started again at once: the new server starts only after the old one
        // has released its port, and reaches Online.
        QTest::mouseClick(status->start_button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Online), 15000);
        const std::uint16_t second_port = f->server_link()->listening_port();
        QVERIFY(http_get(second_port, "/index.html").startsWith("HTTP/1.0 200"));

        // Closing the window stops the server first.
        f->close();
        QVERIFY(!f->server_link()->server_active());
        // An empty reply means nothing accepted the connection within the 3 s of http_get.
        QVERIFY(http_get(second_port, "/index.html").isEmpty());
    }

    void cancel_while_starting_and_files_sent_survive() {
        auto f = open_window();
        QVERIFY(f);
        // The second click on the same button during Starting acts as Cancel.
        QTest::mouseClick(f->server_status()->start_button(), Qt::LeftButton);
        QCOMPARE(state_of(*f), int(ServerState::Starting));
        QTest::mouseClick(f->server_status()->start_button(), Qt::LeftButton); // "Cancel"
        QCOMPARE(state_of(*f), int(ServerState::Stopping));
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Offline), 3000);
        // Waits another 300 ms to make sure that a start already under way does not finish and
        // switch the state to Online after the cancel.
        QTest::qWait(300);
        QCOMPARE(state_of(*f), int(ServerState::Offline)); // no late Online
        // Closing and then destroying the window writes the statistics. The stored page count is 0
        // because no page was served.
        f->close();
        f.reset();
        QCOMPARE(setting("server_stats.dat", "pagesviewed"), std::string("0"));
    }

    void failed_start_reports_the_port() {
        // Holds a loopback port so that the console's server cannot bind to it. Port 0 lets the
        // system pick a free one.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        auto f = open_window(loopback(other.serverPort()));
        QVERIFY(f);
        // Arranged before the click, so the error message is answered as soon as it appears and
        // the test can read its caption and text.
        auto seen = answer_next_message();
        QTest::mouseClick(f->server_status()->start_button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Offline), 15000);
        QTRY_VERIFY(!seen->caption.isEmpty());
        QCOMPARE(seen->caption, QStringLiteral("Unable to Start Vuriruri Server"));
        QVERIFY(seen->text.startsWith(QStringLiteral("There was an error binding to the PORT")));
        // The status bar names the exact port that failed. Afterwards the port edit is enabled
        // again so the user can choose another.
        QCOMPARE(f->status_bar()->message_text(),
                 QStringLiteral("Unable to bind to Port: %1 while attempting to start server.").arg(other.serverPort()));
        QVERIFY(f->server_config()->port_edit()->isEnabled());
    }

    void start_mode_and_r_start_the_server_once() {
        // The start mode asks to start when the computer starts, and run_now (the "/r" flag in the
        // autostart entry) asks as well.
        vv::test::write_file(root_->ini("server_config.dat"),
                         vv::test::settings_bytes({{"Port", "8080"}, {"StartServer", "On Computer Startup"}, {"M2Tray", "FALSE"}}));
        CommandLine cl = loopback();
        cl.run_now = true;
        auto f = open_window(cl);
        QVERIFY(f);
        // With both requests present the server comes up once. The window stays on the About page.
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Online), 15000);
        QCOMPARE(f->outer_page(), 5);
        QCOMPARE(f->inner_page(), 1);
        // After 200 ms it is still Online. A second start request would have toggled the state,
        // and that did not happen.
        QTest::qWait(200);
        QCOMPARE(state_of(*f), int(ServerState::Online));
    }

    void a_server_running_as_a_service_is_shown_and_not_started_again() {
        // The service's process holds the install root's server mark.
        auto service = std::make_unique<RunningServerMark>();
        QVERIFY(!service->another_runs());
        // The port recorded in the mark is what the console shows for the server running
        // elsewhere.
        service->set_port(18080);
        CommandLine cl = loopback();
        cl.run_now = true;
        auto f = open_window(cl);
        QVERIFY(f);
        QTest::qWait(300);
        Tserver_status* status = f->server_status();
        // With run_now set, the console would otherwise start. Seeing the mark, it stays Offline
        // and disables Start.
        QCOMPARE(state_of(*f), int(ServerState::Offline));  // no second server
        QVERIFY(status->running_elsewhere());
        QVERIFY(status->lines().contains(QStringLiteral("Server Port : 18080")));
        QVERIFY(status->lines().contains(QStringLiteral("Server Running As : System service (another program)")));
        QVERIFY(!status->start_button()->isEnabled());

        // The service stops: the console offers its own server again, and
        // marks the root while that runs.
        service.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!status->running_elsewhere(), 10000);
        QVERIFY(status->start_button()->isEnabled());
        QTest::mouseClick(status->start_button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(state_of(*f), int(ServerState::Online), 15000);
        // Once its own server is online, the console holds the mark itself. Reading the mark
        // returns the console's listening port.
        QCOMPARE(server_running_elsewhere(), std::optional<std::uint16_t>(f->server_link()->listening_port()));
    }

    void content_figures_count_the_data_folder() {
        // Two profiles, three resources (and a torn record that does not count).
        vv::test::write_file(*root_ / "Data/Profiles/DataBase/MasterUser.dat", std::string(2 * 7248, '\0'));
        // Three whole records plus 100 more bytes count as three resources. The partial record at
        // the end is ignored.
        vv::test::write_file(*root_ / "Data/Resources/DataBase/ResourceMaster.dat", std::string(3 * 1309 + 100, '\0'));
        const DateTime now = DateTime::now();
        // Dates as day numbers, 2 days before, 2 days after and 40 days after today.
        const DateTime past{now.days - 2}, future{now.days + 2}, later{now.days + 40};
        // Builds the monthly file name for a date, as a prefix followed by "_y" with the year and
        // "_m" with the month.
        auto file_for = [](const char* prefix, DateTime d) {
            const DateTimeFields f = d.fields();
            return std::string(prefix) + "_y" + std::to_string(f.year) + "_m" + std::to_string(f.month);
        };
        auto add = [](std::vector<TimeItem>& items, DateTime s, DateTime e) { add_time_item(items, "\xA1type\xA1other", s, e); };
        // Events: two to come, one past, and one filed in the wrong month (not counted).
        std::map<std::string, std::vector<TimeItem>> events;
        add(events[file_for("Sch", future)], future, future);
        add(events[file_for("Sch", later)], later, later);
        add(events[file_for("Sch", past)], past, past);
        // This item is dated two days ahead but stored in a file for a month about 100 days ahead.
        // It is not counted, because an item is expected in its own month's file.
        add(events[file_for("Sch", DateTime{later.days + 62})], future, future);
        for (auto& [name, items] : events) save_time_items("Data\\Schedule\\MonthlyData\\" + name, items);
        // Bookings: one running now, two to come.
        std::map<std::string, std::vector<TimeItem>> bookings;
        // This booking began two days ago and ends in two days, so it is running now. It gives
        // signed_out 1 and is not counted among future bookings.
        add(bookings[file_for("rRoom 1", past)], past, future);
        add(bookings[file_for("rRoom 1", future)], future, later);
        add(bookings[file_for("rCar", later)], later, later);
        for (auto& [name, items] : bookings) save_time_items("Data\\Resources\\MonthlyData\\" + name, items);
        // Each line is one node of the online tree. Its leading tabs give its depth, with a root
        // folder, a folder under it, a link inside that folder and a file at the first level.
        vv::test::write_file(*root_ / "Data/Online/StructureData/tv2.dat",
                         "\xA1name\xA1Online Root\xA1type\xA1" "directory\xA1key\xA1" "111\r\n"
                         "\t\xA1sort\xA1" "a!\xA1name\xA1" "a\xA1type\xA1" "directory\xA1hidden\xA1" "FALSE\r\n"
                         "\t\t\xA1sort\xA1" "b!\xA1name\xA1" "b\xA1type\xA1link\xA1url\xA1http://x/\r\n"
                         "\t\xA1sort\xA1" "c!\xA1name\xA1" "c\xA1type\xA1" "file\r\n");
        // The second argument carries earlier figures. Empty braces mean there are none to keep.
        const ContentFigures f = count_content(now, {});
        QCOMPARE(f.employees, std::int64_t(2));
        QCOMPARE(f.resources, std::int64_t(3));
        QCOMPARE(f.future_events, std::int64_t(2));
        QCOMPARE(f.signed_out, std::int64_t(1));
        QCOMPARE(f.future_bookings, std::int64_t(2));
        QCOMPARE(f.online_resources, std::int64_t(2));
        QCOMPARE(f.online_folders, std::int64_t(2));

        // An unreadable tree keeps the figure it had.
        vv::test::write_file(*root_ / "Data/Online/StructureData/tv2.dat", "\t\t\xA1name\xA1too deep\r\n");
        // Given the last figures, count_content keeps the online counts when the tree cannot be
        // read, rather than reporting zero.
        const ContentFigures kept = count_content(now, f);
        QCOMPARE(kept.online_resources, std::int64_t(2));
        QCOMPARE(kept.online_folders, std::int64_t(2));

        // A new status screen counts the same data folder while it is built. Its lines show 2
        // employees and 1 resource signed out.
        Tserver_status status;
        QVERIFY(status.lines().contains(QStringLiteral("Employees in Database : 2")));
        QVERIFY(status.lines().contains(QStringLiteral("Company Resources Currently Signed Out : 1")));
    }

    void monthly_file_names_data() {
        // Year 0 in a row means the name must be refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("event file") << "Sch_y2003_m3" << 2003 << 3;
        QTest::newRow("december") << "Sch_y2003_m12" << 2003 << 12;
        // A booking's resource name may itself contain "_y". The year 2004 must come from the
        // final "_y", not from the first.
        QTest::newRow("booking with _y in the name") << "rRoom_y2_y2004_m1" << 2004 << 1;
        QTest::newRow("month 13") << "Sch_y2003_m13" << 0 << 0;
        QTest::newRow("no month") << "Sch_y2003" << 0 << 0;
        QTest::newRow("letters") << "Sch_y20x3_m1" << 0 << 0;
        // A trailing ".tmp" makes the name a working copy, not a monthly file.
        QTest::newRow("working copy") << "Sch_y2003_m1.tmp" << 0 << 0;
    }

    void monthly_file_names() {
        QFETCH(QString, name);
        QFETCH(int, year);
        QFETCH(int, month);
        const auto ym = monthly_file_month(name.toStdString());
        // A name is accepted exactly when the row gives a non-zero year.
        QCOMPARE(ym.has_value(), year != 0);
        if (ym) {
            QCOMPARE(ym->year, year);
            QCOMPARE(ym->month, month);
        }
    }

    void text_crosses_between_cp1252_and_qt() {
        // Bytes chosen to test the single-byte code page: plain ASCII, bytes in 0x80–0x9F, and
        // bytes of 0xA0 and above.
        const std::string bytes = "A\x80\x81\x8A\x9F\xA0\xE9\xFF";
        const QString text = qt::to_qstring(bytes);
        // 0x80, 0x8A and 0x9F become the euro sign, Š and Ÿ. 0x81 has no assigned character and
        // passes through as U+0081, so the round trip keeps every byte.
        QCOMPARE(text, QString::fromUtf16(u"A\u20AC\u0081\u0160\u0178\u00A0\u00E9\u00FF"));
        QCOMPARE(qt::from_qstring(text), bytes);
        // A character the code page cannot hold comes back as "?".
        QCOMPARE(qt::from_qstring(QString::fromUtf16(u"x\u4E2Dy")), std::string("x?y"));
    }

    void welcome_message_decoding_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("text");
        // "+" stands for a space and %XX for a byte, so "%0D%0A" is a CR LF line break.
        QTest::newRow("plus and hex") << QByteArray("a+b%0D%0Ac") << QByteArray("a b\r\nc");
        QTest::newRow("double percent") << QByteArray("100%%") << QByteArray("100%");
        // An escape cut short, or one with non-hex digits, stays as literal text instead of being
        // dropped.
        QTest::newRow("cut escape kept") << QByteArray("x%4") << QByteArray("x%4");
        QTest::newRow("not hex kept") << QByteArray("%zz") << QByteArray("%zz");
        QTest::newRow("lower-case hex") << QByteArray("%e9") << QByteArray("\xE9");
    }

    void welcome_message_decoding() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, text);
        QCOMPARE(decode_welcome_message(stored.toStdString()), text.toStdString());
        // Also checks that encoding the expected text and decoding it again gives the same text,
        // for every row.
        QCOMPARE(decode_welcome_message(encode_welcome_message(text.toStdString())), text.toStdString());
    }

    // ---- The settings screen ----

    void settings_screen_writes_every_key() {
        // Built with no settings file, so it shows the defaults, port 8080 and start "Manually".
        Tserver_config screen;
        screen.resize(600, 400);
        screen.show();
        QCOMPARE(screen.port_edit()->value(), 8080);
        QCOMPARE(screen.start_combo()->currentText(), QStringLiteral("Manually"));

        // One change writes all three keys, including the two the user did not touch.
        screen.port_edit()->setValue(8181);
        QCOMPARE(setting("server_config.dat", "Port"), std::string("8181"));
        QCOMPARE(setting("server_config.dat", "StartServer"), std::string("Manually"));
        QCOMPARE(setting("server_config.dat", "M2Tray"), std::string("FALSE"));

        // The spin edit keeps to 1..9999 whatever is typed.
        screen.port_edit()->selectAll();
        // The spin box refuses keystrokes that would exceed its maximum, so typing five nines
        // leaves a value no higher than 9999.
        QTest::keyClicks(screen.port_edit(), QStringLiteral("99999"));
        QVERIFY(screen.port_edit()->value() <= 9999);
        // Zero is below the minimum and is raised to 1.
        screen.port_edit()->setValue(0);
        QCOMPARE(screen.port_edit()->value(), 1);

        // Two lines are stored on one line and come back as two lines.
        screen.welcome_memo()->setPlainText(QStringLiteral("Hello all & welcome\nCaf\u00e9 opens at 9!"));
        // Leaving the memo triggers the save. Sending the focus-out event directly does this
        // without moving real focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(screen.welcome_memo(), &out);
        // The stored form is one line. Spaces become "+", "&" becomes %26, the line break is
        // stored as CR LF (%0D%0A), é is stored as its code-page byte E9, and "!" stays as it is.
        QCOMPARE(setting("server_config.dat", "WMessage"), std::string("Hello+all+%26+welcome%0D%0ACaf%E9+opens+at+9!"));
        // A second screen reads the file back and restores the two lines with a bare newline
        // between them.
        Tserver_config again;
        QCOMPARE(again.welcome_memo()->toPlainText(), QStringLiteral("Hello all & welcome\nCaf\u00e9 opens at 9!"));

        screen.tray_check()->click();
        QCOMPARE(setting("server_config.dat", "M2Tray"), std::string("TRUE"));
    }

    void start_with_computer_entry() {
        Tserver_config screen;
        // Because init set the config home, the entry path lies under the root's xdg folder.
        const std::string entry = platform::autostart_file(kAutostartName);
        QVERIFY(entry.find(root_->path() + "/xdg/autostart/") == 0);
        screen.start_combo()->setCurrentText(QStringLiteral("On Computer Startup"));
        QCOMPARE(setting("server_config.dat", "StartServer"), std::string("On Computer Startup"));
        QVERIFY(vv::test::exists(entry));
        const std::string program = QCoreApplication::applicationFilePath().toStdString();
        // The Exec line runs this test program, with its path in double quotes, followed by the
        // "/r" flag that starts the server.
        QVERIFY(vv::test::read_file(entry).find("\nExec=\"" + program + "\" /r\n") != std::string::npos);
        screen.start_combo()->setCurrentText(QStringLiteral("Manually"));
        // Any choice other than "On Computer Startup" removes the entry, and choosing it again
        // writes the entry again.
        QVERIFY(!vv::test::exists(entry));
        screen.start_combo()->setCurrentText(QStringLiteral("On Computer Startup"));
        QVERIFY(vv::test::exists(entry));
        screen.start_combo()->setCurrentText(QStringLiteral("On Running Program"));
        QVERIFY(!vv::test::exists(entry));
        QCOMPARE(setting("server_config.dat", "StartServer"), std::string("On Running Program"));
        // exec_quoted puts the path in double quotes. Inside them, "$" and a double quote are
        // escaped with a backslash, and the space is left as it is.
        QCOMPARE(platform::exec_quoted("/opt/a b/$x\"y"), std::string("\"/opt/a b/\\$x\\\"y\""));
    }

    void a_failed_write_is_shown_and_leaves_the_file() {
        Tserver_config screen;
        const std::string before = ini(*root_, "server_config.dat");
        // Creating a folder named like the temporary copy stops it being created. The write fails
        // before the real file is touched.
        vv::test::write_file(root_->ini("server_config.dat.tmp/blocker"), "x"); // the temporary copy cannot be made
        // Answers the failure message so the test can see it was shown.
        auto seen = answer_next_message();
        screen.port_edit()->setValue(7070);
        QTRY_VERIFY(!seen->caption.isEmpty());
        QVERIFY(!seen->text.trimmed().isEmpty());
        // The file is byte-for-byte as it was, because the failed write never replaced it.
        QCOMPARE(ini(*root_, "server_config.dat"), before);
    }

    // ---- The appearance screen ----

    void appearance_writes_name_website_and_colours() {
        Tserver_appearance_scroll scroll;
        scroll.resize(680, 480);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        Tserver_appearance* a = scroll.screen();

        a->name_edit()->setFocus();
        a->name_edit()->setText(QStringLiteral("Acme Widgets"));
        // Emitted by hand because setText alone does not finish an edit. The screen saves on this
        // signal.
        emit a->name_edit()->editingFinished();
        QCOMPARE(setting("server_appearance.dat", "CompName"), std::string("Acme Widgets"));

        const struct {
            const char* typed;
            const char* stored;
        } websites[] = {{"", "http://"}, {"www.acme.example", "http://www.acme.example"},
                        {"https://acme.example", "https://acme.example"}};
        for (const auto& w : websites) {
            a->website_edit()->setText(QString::fromLatin1(w.typed));
            emit a->website_edit()->editingFinished();
            QCOMPARE(setting("server_appearance.dat", "CompWebsite"), std::string(w.stored));
            QCOMPARE(a->website_edit()->text(), QString::fromLatin1(w.stored));
        }

        const struct {
            Ttesmon_webcolorselect* chooser;
            const char* key;
            QColor picked;
            const char* stored;
        } colours[] = {{a->company_colour(), "PCol", QColor(0, 0, 128), "clNavy"},
                       {a->background_colour(), "BCol", QColor(0, 255, 128), "$0080FF00"},
                       {a->company_colour(), "PCol", QColor(255, 255, 255), "clWhite"}};
        for (const auto& c : colours) {
            const QColor picked = c.picked;
            // The handler sets the colour in the dialog and accepts it, as if the user had picked
            // that colour.
            on_next_modal([picked](QWidget* w) {
                auto* d = qobject_cast<qt::WebColourDialog*>(w);
                QVERIFY(d);
                d->set_colour(picked);
                d->accept();
            });
            QTest::mouseClick(c.chooser->findChild<QPushButton*>(QStringLiteral("change")), Qt::LeftButton);
            QCOMPARE(setting("server_appearance.dat", c.key), std::string(c.stored));
        }
        // A cancelled dialog changes nothing.
        on_next_modal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // Calling choose opens the same dialog without a click. Rejecting it leaves BCol as it
        // was.
        a->background_colour()->choose();
        QCOMPARE(setting("server_appearance.dat", "BCol"), std::string("$0080FF00"));
        // The square is a named button: a click, or a screen reader's press, opens the dialog.
        QCOMPARE(a11y::accessible_name(a->background_colour()->square()), QStringLiteral("Background Color"));
        on_next_modal([](QWidget* w) {
            auto* d = qobject_cast<qt::WebColourDialog*>(w);
            d->set_colour(QColor(0, 0, 128));
            d->accept();
        });
        // The coloured square is itself a button. Clicking it opens the dialog, as the "change"
        // button does.
        QTest::mouseClick(a->background_colour()->square(), Qt::LeftButton);
        QCOMPARE(setting("server_appearance.dat", "BCol"), std::string("clNavy"));
        // Its frame stands out: white around a dark colour.
        const QImage square = a->background_colour()->square()->icon().pixmap(30, 30).toImage();
        QCOMPARE(square.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(square.pixelColor(15, 15), QColor(0, 0, 128));
    }

    void appearance_writes_the_fonts() {
        Tserver_appearance_scroll scroll;
        scroll.resize(680, 480);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        Tserver_appearance* a = scroll.screen();
        // Key prefixes of the three font choosers, in the same order as font_chooser(0..2).
        const char* groups[3] = {"NF", "MF", "HF"};
        for (int i = 0; i < 3; ++i) {
            Ttesmon_webfontcombobox* chooser = a->font_chooser(i);
            const std::string g = groups[i];
            const SiteFont before = chooser->site_font();
            // Takes index 3 unless that is already current, in which case it takes 8. This way the
            // selection is always a real change and gets written.
            const int index = before.index == 3 ? 8 : 3;
            chooser->list()->setCurrentIndex(index);
            QCOMPARE(setting("server_appearance.dat", (g + "_X").c_str()), std::to_string(index));
            chooser->bold_tile()->click();
            chooser->underline_tile()->click();
            // Bold and underline were clicked, so each is stored as the opposite of its earlier
            // value. Italic was not clicked and keeps its value.
            QCOMPARE(setting("server_appearance.dat", (g + "_B").c_str()), std::string(before.bold ? "FALSE" : "TRUE"));
            QCOMPARE(setting("server_appearance.dat", (g + "_I").c_str()), std::string(before.italic ? "TRUE" : "FALSE"));
            QCOMPARE(setting("server_appearance.dat", (g + "_U").c_str()), std::string(before.underline ? "FALSE" : "TRUE"));
            on_next_modal([](QWidget* w) {
                auto* d = qobject_cast<qt::WebColourDialog*>(w);
                d->set_colour(QColor(128, 0, 0));
                d->accept();
            });
            chooser->colour_chooser()->choose();
            QCOMPARE(setting("server_appearance.dat", (g + "_C").c_str()), std::string("clMaroon"));
            // Setting the font's colour leaves the stored index as it was.
            QCOMPARE(setting("server_appearance.dat", (g + "_X").c_str()), std::to_string(index));
        }
    }

    void appearance_reads_garbage_safely() {
        // Values that cannot be used: an unknown colour name, a short hex value, indexes that are
        // too large, negative or not numbers, bold spelled in mixed case, a colour given as a
        // plain number, and a logo file that does not exist.
        vv::test::write_file(root_->ini("server_appearance.dat"),
                         vv::test::settings_bytes({{"PCol", "clNoSuchColour"}, {"BCol", "$00FFFF"}, {"NF_X", "12"},
                                               {"MF_X", "-3"}, {"HF_X", "abc"}, {"HF_B", "True"}, {"HF_C", "255"},
                                               {"CompLogo", "Data\\Server\\SvrRoot\\Images\\CompanyLogo\\gone.JPG"}}));
        Tserver_appearance_scroll scroll;
        scroll.resize(680, 480);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        Tserver_appearance* a = scroll.screen();
        // Waits until the third chooser reports bold, which shows that the mixed-case "True" was
        // accepted.
        QTRY_COMPARE(a->font_chooser(2)->site_font().bold, true);
        QCOMPARE(a->company_colour()->colour(), Colour(0));
        QCOMPARE(a->background_colour()->colour(), Colour(0x00FFFF));
        // Every bad index falls back to 0.
        for (int i = 0; i < 3; ++i) QCOMPARE(a->font_chooser(i)->site_font().index, 0);
        QCOMPARE(a->font_chooser(2)->site_font().colour, Colour(255));
        // The logo file is missing, so no picture is shown.
        QVERIFY(!a->logo()->picture_shown());
        // Reading wrote nothing.
        QCOMPARE(setting("server_appearance.dat", "NF_X"), std::string("12"));
    }

    void logo_picker_stores_the_picture() {
        Tserver_appearance_scroll scroll;
        scroll.resize(680, 480);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        Tform_image* logo = scroll.screen()->logo();
        // The two names differ in case and in extension, to test how the stored name is formed.
        const QString jpeg = QString::fromStdString(*root_ / "picked.jpeg");
        const QString gif = QString::fromStdString(*root_ / "Picked.Gif");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(20, 90, 160));
        QVERIFY(image.save(jpeg, "JPG"));
        // Falls back to PNG content when GIF cannot be written. The file keeps its .Gif name
        // either way.
        QVERIFY(image.save(gif, "GIF") || image.save(gif, "PNG"));

        // The picture is copied into the company logo folder under the next free number, with its
        // extension in capitals. The setting stores that path with backslashes.
        logo->load_from(jpeg);
        QCOMPARE(setting("server_appearance.dat", "CompLogo"),
                 std::string("Data\\Server\\SvrRoot\\Images\\CompanyLogo\\Logo0.JPG"));
        QVERIFY(vv::test::exists(*root_ / "Data/Server/SvrRoot/Images/CompanyLogo/Logo0.JPG"));
        QVERIFY(logo->picture_shown());
        // The next pick gets number 1, and ".Gif" becomes ".GIF".
        logo->load_from(gif);
        QCOMPARE(setting("server_appearance.dat", "CompLogo"),
                 std::string("Data\\Server\\SvrRoot\\Images\\CompanyLogo\\Logo1.GIF"));
        logo->scale_check()->click();
        // The stored value follows the scale check box after the click, whichever state it started
        // in.
        QCOMPARE(setting("server_appearance.dat", "ScaleLogo"), std::string(logo->scale() ? "TRUE" : "FALSE"));

        // A file that is not a picture is refused with a message; nothing changes.
        vv::test::write_file(*root_ / "notes.jpg", "this is not a picture");
        auto seen = answer_next_message();
        // The refused file would have been number 2. No Logo2.JPG may appear, and the setting
        // keeps the GIF.
        logo->load_from(QString::fromStdString(*root_ / "notes.jpg"));
        QCOMPARE(seen->caption, QStringLiteral("Unable to Load Picture"));
        QCOMPARE(setting("server_appearance.dat", "CompLogo"),
                 std::string("Data\\Server\\SvrRoot\\Images\\CompanyLogo\\Logo1.GIF"));
        QVERIFY(!vv::test::exists(*root_ / "Data/Server/SvrRoot/Images/CompanyLogo/Logo2.JPG"));
    }

    void picture_templates_cycle() {
        vv::test::TempDir folder;
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int n = 0; n < 3; ++n)
            QVERIFY(image.save(QString::fromStdString(folder / ("Default" + std::to_string(n) + ".JPG")), "JPG"));
        // The editor's folder is given relative to the current folder.
        const std::string rel = folder.path().substr(1) + "/";
        QVERIFY(::chdir("/") == 0);
        Tform_image editor(rel, "User");
        int changes = 0;
        connect(&editor, &Tform_image::changed, [&] { ++changes; });
        std::vector<std::string> shown;
        for (int i = 0; i < 5; ++i) {
            // Each call shows the next template and wraps after the last: 0, 1, 2, 0, 1.
            editor.next_template();
            shown.push_back(editor.file().substr(rel.size()));
        }
        QCOMPARE(shown, (std::vector<std::string>{"Default0.JPG", "Default1.JPG", "Default2.JPG", "Default0.JPG",
                                                  "Default1.JPG"}));
        editor.set_scale(true);
        // reset returns to Default0, clears scaling and sets the template counter to 1.
        editor.reset();
        QCOMPARE(editor.file().substr(rel.size()), std::string("Default0.JPG"));
        QVERIFY(!editor.scale());
        QCOMPARE(editor.template_counter(), 1);
        // Six changes are reported: five template steps and one reset.
        QCOMPARE(changes, 6);
        QCOMPARE(next_picture_name(rel, "User"), rel + "User0");
        vv::test::write_file(folder / "User0.JPG", "x");
        vv::test::write_file(folder / "User1.GIF", "x");
        // The free name is found by number alone, whatever the extension. User0.JPG and User1.GIF
        // are taken, so the next name is User2.
        QCOMPARE(next_picture_name(rel, "User"), rel + "User2");
        // Makes the root current again, so later relative paths and the root's teardown see the
        // folder they expect.
        QVERIFY(::chdir(root_->path().c_str()) == 0);
    }

    // ---- The log viewer ----

    void log_lines_are_bounded_per_kind() {
        Tserver_logs logs;
        logs.resize(680, 470);
        logs.show();
        // Four tabs, at indexes 0 to 3. Views and log kinds are numbered 1 to 4, so tab i shows
        // view i + 1.
        QCOMPARE(logs.tabs()->count(), 4);
        const QStringList captions = {QStringLiteral("Access Log"), QStringLiteral("Error Log"),
                                      QStringLiteral("Referal Log"), QStringLiteral("Web Agents Log")};
        for (int i = 0; i < 4; ++i) QCOMPARE(logs.tabs()->tabText(i), captions[i]);
        QCOMPARE(logs.keep_button()->text(), QStringLiteral(" Stop Logging "));

        // Agent log: maximum 3 from the settings.
        for (int i = 1; i <= 5; ++i) logs.add_line(4, "agent " + std::to_string(i));
        QCOMPARE(logs.view(4)->lines(), (std::deque<std::string>{"agent 3", "agent 4", "agent 5"}));
        // Referer log is off: nothing kept.
        logs.add_line(3, "a -> b");
        // The referer log is off, so a line given to it is dropped entirely.
        QCOMPARE(logs.view(3)->line_count(), 0);

        // Maximum through the edit, with its limits.
        logs.tabs()->setCurrentIndex(1);
        QCOMPARE(logs.max_edit()->text(), QStringLiteral("500"));
        const struct {
            const char* typed;
            const char* shown;
            int max;
        } edits[] = {{"12000", "9999", 9999}, {"-5", "0", 0}, {"2", "2", 2}};
        for (const auto& e : edits) {
            logs.max_edit()->setText(QString::fromLatin1(e.typed));
            QCOMPARE(logs.max_edit()->text(), QString::fromLatin1(e.shown));
            QCOMPARE(logs.max_lines(2), e.max);
        }
        logs.max_edit()->setText(QStringLiteral("0"));
        logs.add_lines(2, {"e1", "e2"});
        // A limit of 0 still keeps the newest line.
        QCOMPARE(logs.view(2)->lines(), (std::deque<std::string>{"e2"})); // 0 keeps the newest line

        // The keep switch: existing lines stay, new ones are ignored.
        QCOMPARE(logs.keep_button()->text(), QStringLiteral(" Stop Logging"));
        // Turning keeping off leaves the lines already shown and ignores new ones until it is
        // turned on again.
        QTest::mouseClick(logs.keep_button(), Qt::LeftButton);
        QCOMPARE(logs.keep_button()->text(), QStringLiteral(" Start Logging"));
        logs.add_line(2, "ignored");
        QCOMPARE(logs.view(2)->lines(), (std::deque<std::string>{"e2"}));
        QTest::mouseClick(logs.keep_button(), Qt::LeftButton);
        logs.add_line(2, "kept");
        // With the limit still 0, the first line kept after resuming replaces "e2".
        QCOMPARE(logs.view(2)->lines(), (std::deque<std::string>{"kept"}));

        // Save writes the shown kind, then Clear empties it.
        logs.tabs()->setCurrentIndex(3);
        QVERIFY(logs.save_shown(QString::fromStdString(*root_ / "agents.txt")));
        // The lines are saved as shown, each ended by CR LF.
        QCOMPARE(vv::test::read_file(*root_ / "agents.txt"), std::string("agent 3\r\nagent 4\r\nagent 5\r\n"));
        QTest::mouseClick(logs.clear_button(), Qt::LeftButton);
        QCOMPARE(logs.view(4)->line_count(), 0);
        // After Clear, the edit still shows this kind's limit of 3.
        QCOMPARE(logs.max_edit()->text(), QStringLiteral("3"));
    }

    void log_lines_can_be_selected_and_copied() {
        Tserver_logs logs;
        logs.resize(680, 470);
        logs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&logs));
        // Lines carry the server's markers: the host between "^" marks and the 404 status between
        // "%" marks.
        logs.add_lines(1, {"^a^ - \"GET /\" %404 (Not Found)%-", "^b^ - \"GET /x\" 200 12", "^c^ - \"GET /y\" 200 5"});
        qt::LineView* v = logs.view(1);
        const int h = v->fontMetrics().lineSpacing();
        // A click in the middle of the first line, then a Shift-click on the second, selects both
        // lines.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(20, h / 2));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, h + h / 2));
        // The selected text is the shown text, with markers removed and lines joined by a newline.
        QCOMPARE(v->selected_text(), QStringLiteral("a - \"GET /\" 404 (Not Found)-\nb - \"GET /x\" 200 12"));
        v->setFocus();
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), v->selected_text());
        // Lines leaving at the top take the selection with them.
        logs.max_edit()->setText(QStringLiteral("3"));
        logs.add_line(1, "^d^ new");
        QCOMPARE(v->selected_text(), QStringLiteral("b - \"GET /x\" 200 12"));
    }

    void log_settings_are_written_back() {
        {
            Tserver_logs logs;
            // Tab 2 is the referer log, kind 3, which init turned off. Toggling keeping turns it
            // on.
            logs.tabs()->setCurrentIndex(2);
            logs.toggle_keep();
            logs.max_edit()->setText(QStringLiteral("77"));
        }
        QCOMPARE(setting("server_logs_config.dat", "loglog3"), std::string("TRUE"));
        QCOMPARE(setting("server_logs_config.dat", "log3max"), std::string("77"));
        // The access log's limit was not touched and keeps its stored 500.
        QCOMPARE(setting("server_logs_config.dat", "log1max"), std::string("500"));
    }

    void log_line_colouring_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts");
        // "view" means no colour of its own (an invalid QColor), leaving the view's colour. Only
        // "red" and "dark" are also bold.
        QTest::addColumn<QStringList>("styles"); // "view", "black", "red" (bold red), "dark" (bold dark red)
        QTest::newRow("404 access line")
            << "^10.0.0.7^ - [07 Mar 2003:15:04:09 -0500] \"GET /x.html HTTP/1.0\" %404 (Not Found)%-"
            << QStringList{"10.0.0.7", " - [07 Mar 2003:15:04:09 -0500] \"GET /x.html HTTP/1.0\" ", "404 (Not Found)", "-"}
            << QStringList{"black", "view", "red", "view"};
        // A line without a status pair is black host plus plain text.
        QTest::newRow("200 access line") << "^host^ - [t] \"GET / HTTP/1.0\" 200512"
                                         << QStringList{"host", " - [t] \"GET / HTTP/1.0\" 200512"}
                                         << QStringList{"black", "view"};
        // Characters of the request are shown as they are: only the server's
        // own markers (the host's "^" pair, the status's "%" pair) colour a line.
        QTest::newRow("tilde and percent in the path")
            << QString::fromLatin1("^h^ - [t] \"GET /~john/100%25 HTTP/1.0\" %404 (Not Found)%-")
            << QStringList{"h", " - [t] \"GET /~john/100%25 HTTP/1.0\" ", "404 (Not Found)", "-"}
            << QStringList{"black", "view", "red", "view"};
        QTest::newRow("as the server writes it, a space before the byte count")
            << "^localhost^ - [t] \"GET /a%25b HTTP/1.0\" %404 (Not Found)% -"
            << QStringList{"localhost", " - [t] \"GET /a%25b HTTP/1.0\" ", "404 (Not Found)", " -"}
            << QStringList{"black", "view", "red", "view"};
        QTest::newRow("percent in the path of a 200") << "^h^ - [t] \"GET /a%20b/~x~ HTTP/1.0\" 200512"
                                                      << QStringList{"h", " - [t] \"GET /a%20b/~x~ HTTP/1.0\" 200512"}
                                                      << QStringList{"black", "view"};
        // Text that looks like a status pair but lies inside the quoted request is not coloured.
        QTest::newRow("status-like text inside the path")
            << "^h^ - [t] \"GET /\" %404 (x)%.html HTTP/1.0\" 200512"
            << QStringList{"h", " - [t] \"GET /\" %404 (x)%.html HTTP/1.0\" 200512"} << QStringList{"black", "view"};
        // "~" and the 0x81 byte play no part in the access log's colouring. Here the "^" pair is
        // not at the start either, so the whole line is one plain run.
        QTest::newRow("markers of other log kinds are text")
            << QString::fromLatin1("a~b~c\x81" "d\x81 ^x^ 50%") << QStringList{QString::fromLatin1("a~b~c\x81" "d\x81 ^x^ 50%")}
            << QStringList{"view"};
        // A " -> " near the start makes the whole line bold dark red. In the next row the arrow
        // comes after a long address and the line stays plain.
        QTest::newRow("arrow early") << "ab -> /x %404%" << QStringList{"ab -> /x %404%"} << QStringList{"dark"};
        QTest::newRow("arrow late") << "http://intranet/ -> /x" << QStringList{"http://intranet/ -> /x"}
                                    << QStringList{"view"};
    }

    void log_line_colouring() {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, styles);
        // The line goes through the code-page conversion first, because log_line_runs works on
        // bytes.
        const auto runs = log_line_runs(qt::from_qstring(line));
        QCOMPARE(int(runs.size()), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            const qt::TextRun& r = runs[static_cast<std::size_t>(i)];
            QCOMPARE(qt::to_qstring(r.text), texts[i]);
            // Maps each run's colour to the style words used in the data table. Any other colour
            // is "other", which matches no row.
            QString style = !r.colour.isValid()               ? "view"
                            : r.colour == QColor(0, 0, 0)     ? "black"
                            : r.colour == QColor(255, 0, 0)   ? "red"
                            : r.colour == QColor(128, 0, 0)   ? "dark"
                                                              : "other";
            QCOMPARE(style, styles[i]);
            // A run is bold exactly when its style is red or dark.
            QCOMPARE(r.bold, styles[i] == "red" || styles[i] == "dark");
        }
    }

    void a_burst_of_log_lines_arrives_in_order() {
        Tserver_logs logs;
        ServerLink link;
        // Batches that reach the screen are added as they come.
        connect(&link, &ServerLink::log_lines, &logs, &Tserver_logs::add_lines);
        int batches = 0;
        // Counts the access-log batches, kind 1, to show that lines are grouped.
        connect(&link, &ServerLink::log_lines, [&](int kind, const std::vector<std::string>&) { batches += kind == 1; });
        // Two threads feed the link at the same time: 10000 access lines and 100 error lines.
        std::thread access([&] {
            for (int i = 0; i < 10000; ++i) link.access_line("^h^ line " + std::to_string(i));
        });
        std::thread errors([&] {
            for (int i = 0; i < 100; ++i) link.error_line("error " + std::to_string(i));
        });
        access.join();
        errors.join();
        // The access log keeps 500 lines, as set in init. QTRY because the batches are delivered
        // through the event loop after the threads finish.
        QTRY_COMPARE(logs.view(1)->line_count(), 500);
        QTRY_COMPARE(logs.view(2)->line_count(), 100);
        QCOMPARE(logs.view(1)->lines().front(), std::string("^h^ line 9500"));
        QCOMPARE(logs.view(1)->lines().back(), std::string("^h^ line 9999"));
        QCOMPARE(logs.view(2)->lines().back(), std::string("error 99"));
        // At least one batch arrived, and fewer batches than lines, so lines were grouped.
        QVERIFY(batches >= 1 && batches < 10000); // handed over in batches, not line by line
    }

    // ---- What an administrator meets ----

    void server_screens_name_every_control() {
        auto f = open_window();
        QVERIFY(f);
        for (QWidget* screen : std::initializer_list<QWidget*>{f->server_status(), f->server_config(),
                                                               f->server_appearance(), f->server_logs()})
            QVERIFY2(a11y::unnamed_controls(screen).isEmpty(), qPrintable(a11y::unnamed_controls(screen).join(", ")));
        QCOMPARE(a11y::accessible_name(f->server_config()->port_edit()), QStringLiteral("Run Server On Port"));
        // The start combo gets its name from a label that points to it.
        QCOMPARE(labels_of(f->server_config()->start_combo()), QStringList{QStringLiteral("Start Server")});
        QCOMPARE(a11y::accessible_name(f->server_status()->start_button()), QStringLiteral("Start Server"));
        // A screen reader's toggle action is a change like a click.
        QAccessibleInterface* tray = QAccessible::queryAccessibleInterface(f->server_config()->tray_check());
        // Performing the screen reader's toggle action must store the setting, just as a click
        // does.
        tray->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(setting("server_config.dat", "M2Tray"), std::string("TRUE"));
        // A combo box is read by its value, and by the caption it (or its chooser) is labelled by.
        QCOMPARE(a11y::accessible_name(f->server_appearance()->screen()->font_chooser(1)),
                 QStringLiteral("Alternate Text Font"));
    }

    void the_wheel_scrolls_and_changes_only_focused_values() {
        auto f = open_window();
        QVERIFY(f);
        // The appearance screen, scrolled by the wheel over an unfocused font box.
        QTest::mouseClick(f->bar()->caption_button(0), Qt::LeftButton);
        QTest::mouseClick(f->bar()->item_button(0, 2), Qt::LeftButton);
        Tserver_appearance* a = f->server_appearance()->screen();
        QComboBox* fonts = a->font_chooser(1)->list();
        QTRY_VERIFY(fonts->isVisible());
        const int index = fonts->currentIndex();
        const std::string before = ini(*root_, "server_appearance.dat");
        QScrollBar* bar = f->server_appearance()->verticalScrollBar();
        // The window is smaller than the screen, so the page can scroll.
        QVERIFY(bar->maximum() > 0); // the window is smaller than the screen
        QCOMPARE(bar->value(), 0);
        // Two wheel steps over a font box without focus must scroll the page. The box's selection
        // must stay as it was.
        wheel_over(fonts, -2);
        QCOMPARE(fonts->currentIndex(), index);
        QVERIFY(!fonts->hasFocus());
        // The file is unchanged byte for byte, so no font change was stored.
        QCOMPARE(ini(*root_, "server_appearance.dat"), before);
        QVERIFY(bar->value() > 0);

        // The port box of the settings screen: unfocused, the wheel leaves it.
        QTest::mouseClick(f->bar()->item_button(0, 1), Qt::LeftButton);
        QSpinBox* port = f->server_config()->port_edit();
        QTRY_VERIFY(port->isVisible());
        wheel_over(port, -1);
        // The spin box's inner line edit gets the same treatment as the box itself.
        wheel_over(port->findChild<QLineEdit*>(), -1);
        QCOMPARE(port->value(), 8080);
        QCOMPARE(setting("server_config.dat", "Port"), std::string("8080"));
        // With the keyboard focus the wheel changes it, as on any desktop.
        port->setFocus();
        QTRY_VERIFY(port->hasFocus());
        // With focus, one wheel step raises the port by 1 and stores it.
        wheel_over(port, 1);
        QCOMPARE(port->value(), 8081);
        QCOMPARE(setting("server_config.dat", "Port"), std::string("8081"));
    }

    void untouched_settings_keep_their_stored_values_data() {
        QTest::addColumn<QByteArray>("port");
        // Stored ports outside 1..9999, and one that is not a number.
        QTest::newRow("a port above 9999") << QByteArray("18080");
        QTest::newRow("the highest port") << QByteArray("65535");
        QTest::newRow("out of range") << QByteArray("70000");
        QTest::newRow("not a number") << QByteArray("http");
    }

    void untouched_settings_keep_their_stored_values() {
        QFETCH(QByteArray, port);
        // The stored welcome text uses "%20" and "%2B". These are valid but differ from what the
        // screen would write itself, so any rewrite would show.
        const std::string welcome = "Hello%20all+and%2Bmore";
        vv::test::write_file(root_->ini("server_config.dat"),
                         vv::test::settings_bytes({{"Port", port.toStdString()}, {"WMessage", welcome},
                                               {"StartServer", "Manually"}, {"M2Tray", "FALSE"}}));
        Tserver_config screen;
        screen.show();
        // Only the first row checks the shown value, 18080.
        if (port == "18080") QCOMPARE(screen.port_edit()->value(), 18080);
        screen.tray_check()->click();
        QFocusEvent out(QEvent::FocusOut);
        // The memo lost focus without a change, so the stored text must stay exactly as it is.
        QApplication::sendEvent(screen.welcome_memo(), &out); // leaving the memo unchanged
        QCOMPARE(setting("server_config.dat", "M2Tray"), std::string("TRUE"));
        // Saving the tray change writes M2Tray only. The port and the welcome text keep their
        // stored forms.
        QCOMPARE(setting("server_config.dat", "Port"), port.toStdString());
        QCOMPARE(setting("server_config.dat", "WMessage"), welcome);
        // The port box takes every port the server can use.
        screen.port_edit()->setValue(1000);
        screen.port_edit()->setValue(65535);
        QCOMPARE(setting("server_config.dat", "Port"), std::string("65535"));
    }

    void a_start_failure_is_not_covered_by_the_splash() {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        // The port is taken, so the start requested at launch by run_now fails.
        CommandLine cl = loopback(other.serverPort());
        cl.run_now = true;
        TForm2 splash;
        TForm1 main_window(cl);
        // The defaults are set so that a handler that never ran fails the checks below: shown is
        // false and splash_up is true.
        struct Seen {
            QString caption;
            bool shown = false, splash_up = true;
            int ticks = -1;
        };
        auto seen = std::make_shared<Seen>();
        // Records the state at the moment the failure message opens: the message's visibility, the
        // splash's visibility and the splash's tick count.
        on_next_modal([seen, &splash](QWidget* w) {
            seen->caption = w->windowTitle();
            seen->shown = w->isVisible();
            seen->splash_up = splash.isVisible();
            seen->ticks = splash.ticks();
            qobject_cast<QDialog*>(w)->accept();
        });
        main_window.show();
        // The splash is shown over the main window while the start runs.
        splash.start(&main_window);
        QVERIFY(splash.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(seen->caption, QStringLiteral("Unable to Start Vuriruri Server"), 15000);
        // Fewer than 5 ticks had passed, so the message came while the splash would otherwise
        // still have been up.
        QVERIFY(seen->ticks < 5); // the message came while the splash was still due to be up
        QVERIFY(seen->shown);
        // The splash was hidden before the message showed, so the splash did not cover it.
        QVERIFY(!seen->splash_up);
        // The splash stays away: it does not come back over the main window.
        QTest::qWait(1200);
        QVERIFY(!splash.isVisible());
    }

    void an_unwritable_settings_file_gives_one_message_and_changes_nothing() {
        Tserver_config screen;
        screen.show();
        const std::string entry = platform::autostart_file(kAutostartName);
        const std::string before = ini(*root_, "server_config.dat");
        // A folder at the temporary path stops every write to the settings file.
        vv::test::write_file(root_->ini("server_config.dat.tmp/blocker"), "x"); // no temporary copy can be made
        // Counts any change of the tray setting that the screen announces.
        QSignalSpy tray(&screen, &Tserver_config::tray_setting_changed);
        {
            MessageCounter messages;
            screen.tray_check()->click();
            // Exactly one message is shown. The second count after 100 ms proves no second one
            // followed.
            QTRY_COMPARE(messages.seen.size(), 1);
            QTest::qWait(100);
            QCOMPARE(messages.seen.size(), 1);
        }
        // The box goes back to unchecked to match the stored value, and the change was never
        // announced.
        QVERIFY(!screen.tray_check()->isChecked()); // the screen shows what is stored
        QCOMPARE(tray.count(), 0);
        {
            MessageCounter messages;
            screen.start_combo()->setCurrentText(QStringLiteral("On Computer Startup"));
            QTRY_COMPARE(messages.seen.size(), 1);
            QTest::qWait(100);
            QCOMPARE(messages.seen.size(), 1);
        }
        // The failed save creates no autostart entry, and the combo returns to "Manually".
        QVERIFY(!vv::test::exists(entry));
        QCOMPARE(screen.start_combo()->currentText(), QStringLiteral("Manually"));
        QCOMPARE(ini(*root_, "server_config.dat"), before);
        QCOMPARE(tray.count(), 0);
    }

    void an_unwritable_statistics_file_is_reported_once_data() {
        QTest::addColumn<bool>("readable");
        // In this row the file exists with an empty count but cannot be replaced. In the other, a
        // folder sits where the file should be.
        QTest::newRow("readable, not writable") << true;
        QTest::newRow("neither readable nor writable") << false;
    }

    void an_unwritable_statistics_file_is_reported_once() {
        QFETCH(bool, readable);
        if (readable) {
            vv::test::write_file(root_->ini("server_stats.dat"), vv::test::settings_bytes({{"pagesviewed", ""}}));
            vv::test::write_file(root_->ini("server_stats.dat.tmp/blocker"), "x");
        } else {
            vv::test::write_file(root_->ini("server_stats.dat/blocker"), "x"); // a folder where the file should be
        }
        MessageCounter messages;
        auto f = open_window();
        QVERIFY(f);
        // Opening the window reports the problem once.
        QTRY_COMPARE(messages.seen.size(), 1);
        QTest::qWait(100);
        QCOMPARE(messages.seen.size(), 1);
        // Closing without a new count writes nothing, so reports nothing.
        f->close();
        f.reset();
        QCOMPARE(messages.seen.size(), 1);
        // A count that cannot be kept is reported once, not once per attempt.
        auto g = open_window();
        QVERIFY(g);
        QTest::qWait(100);
        // Counts whatever the second window reported when it opened, so the next check measures
        // only what follows.
        const qsizetype opened = messages.seen.size();
        // A new connection makes a count that must be saved. Closing the window then reports that
        // it could not be saved, once.
        g->server_status()->add_connection();
        g->close();
        QTRY_COMPARE(messages.seen.size(), opened + 1);
        g.reset();
        QTest::qWait(100);
        // Destroying the window afterwards adds no further report.
        QCOMPARE(messages.seen.size(), opened + 1);
    }

    void uninstalled_fonts_are_drawn_in_the_normal_face() {
        Ttesmon_webfontcombobox chooser;
        // The family the application's font actually resolves to. This is the face used for
        // missing fonts.
        const QString normal = QFontInfo(QApplication::font()).family();
        int missing = 0;
        for (int i = 0; i < static_cast<int>(kSiteFonts.size()); ++i) {
            const QString name = QString::fromLatin1(kSiteFonts[static_cast<std::size_t>(i)]);
            const QString drawn = QFontInfo(chooser.face(i)).family();
            // An installed font must be drawn in its own family. A missing one must be drawn in
            // the normal face, not a face the system picks.
            if (QFontDatabase::hasFamily(name)) {
                QCOMPARE(drawn, name);
            } else {
                ++missing;
                QCOMPARE(drawn, normal); // not a stand-in of the system's choosing
            }
        }
        // When every font is installed there is no missing one to test, and the rest of the test
        // is skipped as well.
        if (missing == 0) QSKIP("every site font is installed here");
        // The closed list shows the chosen font in the same face.
        SiteFont sf;
        sf.index = 6; // "Impact"
        // The closed list shows the chosen font with the same resolved family as item 6.
        chooser.set_site_font(sf);
        QCOMPARE(QFontInfo(chooser.list()->font()).family(), QFontInfo(chooser.face(6)).family());
    }

    void status_bar_messages_fit_and_states_are_readable() {
        auto f = open_window();
        QVERIFY(f);
        Tstatus_bar* bar = f->status_bar();
        QTest::mouseClick(f->bar()->caption_button(1), Qt::LeftButton);
        const QString whole = QStringLiteral(
            "The Employee Directory menu lets you manage entries in your company directory, and what information is "
            "displayed on your Vuriruri.");
        QCOMPARE(bar->message_text(), whole);
        auto* label = bar->findChild<QLabel*>(QStringLiteral("messageText"));
        // Either the whole text fits, or it ends in an ellipsis with the whole text as its hint.
        if (bar->shown_message_text() != whole) {
            QVERIFY(bar->shown_message_text().endsWith(QChar(0x2026)));
            QCOMPARE(label->toolTip(), whole);
        }
        QVERIFY(label->fontMetrics().horizontalAdvance(bar->shown_message_text()) <= label->width());
        // Every label in the bar must fit its width, so no text is clipped.
        for (QLabel* l : bar->findChildren<QLabel*>())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        // A screen reader reads the whole message, even when it is cut on screen.
        QCOMPARE(a11y::accessible_name(label), whole);
        // A wider window shows more of it.
        const int shown = bar->shown_message_text().size();
        f->resize(1400, 600);
        // After widening the window, more characters show, or the whole text fits.
        QTRY_VERIFY(bar->shown_message_text().size() > shown || bar->shown_message_text() == whole);

        const QColor background = bar->palette().color(bar->backgroundRole());
        for (ServerState s : {ServerState::Offline, ServerState::Starting, ServerState::Online, ServerState::Stopping}) {
            bar->set_server_state(s);
            // Each state's colour needs a contrast of at least 3 with the bar's background.
            QVERIFY2(contrast(bar->state_colour(), background) >= 3.0, qPrintable(bar->state_text()));
        }
        bar->set_server_state(ServerState::Starting);
        // Starting needs at least 4.5 against the background.
        QVERIFY(contrast(bar->state_colour(), background) >= 4.5);
    }

    void pictures_are_loaded_once_not_at_each_paint() {
        // The pictures stay on screen when their files go away after start.
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        // Pictures written before the widgets exist, so the widgets load them while they are
        // built.
        const std::vector<std::string> files = {"System_image_server_offline_1.BMP", "System_help_about_step1.bmp"};
        for (const std::string& name : files)
            QVERIFY(picture.save(QString::fromStdString(*root_ / ("Data/ProgData/Images/" + name)), "BMP"));
        Tserver_status status;
        Thelp_about about;
        for (QWidget* w : std::initializer_list<QWidget*>{&status, &about}) w->resize(680, 480);
        // Images of both widgets before the files are deleted.
        const QImage status_before = status.grab().toImage(), about_before = about.grab().toImage();
        for (const std::string& name : files) std::filesystem::remove(*root_ / ("Data/ProgData/Images/" + name));
        // After the files are deleted, repainting gives the same images. So the pictures were kept
        // in memory, not read at each paint.
        QCOMPARE(status.grab().toImage(), status_before);
        QCOMPARE(about.grab().toImage(), about_before);
        // The offline picture is drawn at (30, 30) in its fill colour.
        QCOMPARE(status_before.pixelColor(30, 30), QColor(200, 30, 30));
    }

    void a_scrolled_log_view_stays_where_it_was_read() {
        Tserver_logs logs;
        logs.resize(680, 470);
        logs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&logs));
        // A limit of 5000 is high enough that no line is dropped in the first part of the test.
        logs.max_edit()->setText(QStringLiteral("5000"));
        qt::LineView* v = logs.view(1);
        std::vector<std::string> first;
        for (int i = 0; i < 200; ++i) first.push_back("^h^ - line " + std::to_string(i));
        logs.add_lines(1, first);
        // After 200 lines the view is at its end, and it follows new lines while it stays there.
        QVERIFY(v->at_end()); // new lines are followed while the view is at its end
        v->verticalScrollBar()->setValue(50);
        for (int batch = 0; batch < 100; ++batch) {
            std::vector<std::string> lines;
            for (int i = 0; i < 10; ++i) lines.push_back("^h^ - later " + std::to_string(batch * 10 + i));
            logs.add_lines(1, lines);
        }
        QCOMPARE(v->line_count(), 1200);
        QCOMPARE(v->first_shown_line(), 50);
        QCOMPARE(v->shown_text(v->first_shown_line()), QStringLiteral("h - line 50"));
        // Back at the end, the view follows again.
        v->scroll_to_end();
        // Once the view is back at its end, a new line keeps it there.
        logs.add_line(1, "^h^ - newest");
        QVERIFY(v->at_end());
        // When old lines leave at the top, the lines being read stay in view.
        logs.max_edit()->setText(QStringLiteral("1200"));
        v->verticalScrollBar()->setValue(300);
        const QString read = v->shown_text(300);
        std::vector<std::string> more;
        for (int i = 0; i < 100; ++i) more.push_back("^h^ - more " + std::to_string(i));
        logs.add_lines(1, more);
        QCOMPARE(v->line_count(), 1200);
        QCOMPARE(v->shown_text(v->first_shown_line()), read);
        // Characters of the request are shown as they are.
        logs.add_line(1, "^h^ - [t] \"GET /~john/100%25 HTTP/1.0\" %404 (Not Found)%-");
        // Only the marks are removed. "~" and "%25" from the request are shown as they are.
        QCOMPARE(v->shown_text(v->line_count() - 1), QStringLiteral("h - [t] \"GET /~john/100%25 HTTP/1.0\" 404 (Not Found)-"));
    }
};

// Creates the application object and runs every private slot as a test. The .moc include supplies
// the Qt metadata for a Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(ConsoleWindowTest)
#include "console_window_test.moc"
