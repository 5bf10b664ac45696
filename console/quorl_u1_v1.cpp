/*
 * Main console window that lets the user run and configure a local server, with the Qt event loop
 * driving every step. A static navigation table fills the side bar, and each bar item names an
 * outer page and an inner page. build_pages fills one inner stack per outer page; build_bar then
 * reads the same table, so bar positions always index that table. Start and stop presses, reports
 * from ServerLink and the stop timers all pass through set_server_state, which keeps state_, the
 * status screens and the icons in step. Tray handling and the first-show setup (auto-start, tray
 * setting) hang off the window's own show, change and close events.
 */
#include "console/quorl_u1_v1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "console/console_pictures.h"
#include "console/directory/directory_pages.h"
#include "console/directory/employee_profile_screens.h"
#include "console/help/help_about.h"
#include "console/help/help_credits.h"
#include "console/help/help_layout.h"
#include "console/message_windows.h"
#include "console/online/online_pages.h"
#include "console/resources/resources_pages.h"
#include "console/schedule/schedule_pages.h"
#include "console/screen_parts.h"
#include "console/server/server_appearance.h"
#include "console/server/server_config.h"
#include "console/server_link.h"
#include "console/server/server_logs.h"
#include "console/server/server_status.h"
#include "console/settings_writes.h"
#include "console/status_bar.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_wheel_focus.h"

namespace vv::console {
namespace {

// Settings file path, computed once at static initialisation and read for the "Port", "M2Tray" and
// "StartServer" keys.
const std::string kConfig = ini_path(kServerConfigFile);

// outer is the page's index in the array built in build_pages, and inner is its index inside that
// group's stack. Bar order is separate from page order: "Search Directory" is the third item but
// opens page (0,0).
struct Item {
    const char* caption;
    int outer, inner;
    const char* help; // status-bar help, nullptr for none
    // Picture file tried first; fallback is the standard style icon used when that file gives a
    // null icon.
    const char* picture;
    QStyle::StandardPixmap fallback;
};
// help goes to the status bar when the group header is clicked. items are added to the bar in this
// order, so an item's index here equals its index in the bar.
struct Group {
    const char* caption;
    const char* help;
    std::vector<Item> items;
};

// Built once on first call. GroupBar signals carry plain group and item positions that are looked
// up here with at(), so reordering entries moves both the bar and the lookups together. No item
// opens page (5,2).
const std::vector<Group>& navigation() {
    static const std::vector<Group> groups = {
        {"Vuriruri Server",
         "The Vuriruri Server menu lets you control your Vuriruris physical properties such as appearance and network settings.",
         {{"Server Status", 4, 0, "The server status must be Online in order for your employees to use your Vuriruri.",
           "System_bar_server_off.bmp", QStyle::SP_ComputerIcon},
          {"Configuration", 4, 1,
           "If you don't want manually start your Vuriruri server each time, you can set it to start when you start this computer.",
           "System_bar_server_config.bmp", QStyle::SP_FileDialogDetailedView},
          {"Appearance", 4, 2,
           "Server Appearance controls the color and style of your site.  You can also specify your company logo here.",
           "System_bar_server_appearance.bmp", QStyle::SP_DesktopIcon},
          {"Logs", 4, 3, nullptr, "System_bar_server_logs.bmp", QStyle::SP_FileDialogContentsView}}},
        {"Employee Directory",
         "The Employee Directory menu lets you manage entries in your company directory, and what information is displayed on your Vuriruri.",
         {{"Configuration", 0, 3, nullptr, "System_bar_directory_config.bmp", QStyle::SP_FileDialogDetailedView},
          {"Add Employee", 0, 2, nullptr, "System_bar_directory_add.bmp", QStyle::SP_FileDialogNewFolder},
          {"Search Directory", 0, 0, "To view a list of all your employees click the search button with an empty form.",
           "System_bar_directory_search.bmp", QStyle::SP_FileDialogContentsView}}},
        {"Company Schedule",
         "The Company Schedule menu allows you to control what events are scheduled, and which ones are displayed on your Vuriruri.",
         {{"Configuration", 1, 1, nullptr, "System_bar_schedule_config.bmp", QStyle::SP_FileDialogDetailedView},
          {"Company Schedule", 1, 0, nullptr, "System_bar_schedule.bmp", QStyle::SP_FileDialogInfoView}}},
        {"Company Resources",
         "The Company Resource menu lets you manage your physical company resources, such as meeting rooms or technology.",
         {{"Configuration", 2, 0, nullptr, "System_bar_resources_config.bmp", QStyle::SP_FileDialogDetailedView},
          {"Manage Resources", 2, 1,
           "Select the resource you are interested in from the drop down list at the top left of this section.",
           "System_bar_resources_manage.bmp", QStyle::SP_DriveHDIcon}}},
        {"Online Resources",
         "The Online Resource menu lets you keep track of all your companies computer documents and files.",
         {{"Configuration", 3, 1, nullptr, "System_bar_online_config.bmp", QStyle::SP_FileDialogDetailedView},
          {"Manage Resources", 3, 0, nullptr, "System_bar_online_manage.bmp", QStyle::SP_DirLinkIcon}}},
        {"Information",
         "The Information menu holds help on using this program and your Vuriruri site, and the About and Credits pages.",
         {{"About", 5, 1, nullptr, "System_bar_about.bmp", QStyle::SP_MessageBoxInformation},
          {"Help", 5, 0, nullptr, "System_bar_help.bmp", QStyle::SP_DialogHelpButton},
          {"Credits", 5, 3, nullptr, "System_bar_credits.bmp", QStyle::SP_DialogYesButton}}},
    };
    return groups;
}

// A missing or unreadable picture never leaves a blank bar entry, because a null icon is swapped
// for the style's standard icon.
QIcon bar_icon(const char* picture, QStyle::StandardPixmap fallback) {
    const QIcon icon = console_icon(picture);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

} // namespace

// Layout is a column: a row holding the fixed-width bar and the stretching outer stack, then the
// status bar below it. link_ must exist before the connects further down, and the pages must exist
// before the screen connects.
TForm1::TForm1(CommandLine command_line, QWidget* parent) : QMainWindow(parent), command_line_(std::move(command_line)) {
    setObjectName(QStringLiteral("TForm1"));
    // Every screen of the console: the wheel scrolls, it does not change values.
    qt::install_wheel_focus_rule();
    setWindowTitle(QStringLiteral(" Vuriruri-Veltrane"));
    resize(817, 498);
    setMinimumSize(817, 498);
    set_default_owner(this);
    link_ = new ServerLink(this);

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    // The selector matches only the widget named "central", so child screens keep their own
    // backgrounds.
    central->setStyleSheet(QStringLiteral("QWidget#central { background: #c0c0c0; }"));
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    bar_ = new qt::GroupBar(central);
    bar_->setObjectName(QStringLiteral("RBBar1"));
    bar_->setFixedWidth(134);
    notebook1_ = new QStackedWidget(central);
    notebook1_->setObjectName(QStringLiteral("Notebook1"));
    row->addWidget(bar_);
    row->addWidget(notebook1_, 1);
    column->addLayout(row, 1);
    status_bar_ = new Tstatus_bar(central);
    status_bar_->setObjectName(QStringLiteral("status_bar1"));
    column->addWidget(status_bar_);
    setCentralWidget(central);

    // Creates status1_, config1_, logs1_ and appearance1_, which the connects below use as senders
    // and receivers. Calling it later would connect null pointers.
    build_pages();
    // Comes after the pages because bar clicks go straight to show_page, which indexes inner_.
    build_bar();

    tray_ = new QSystemTrayIcon(this);
    // A single click (Trigger) and a double click both restore the window from the tray.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger) bring_to_front();
    });

    connect(link_, &ServerLink::state_reported, this, &TForm1::state_reported);
    // A failed start frees the port field again so the user can change it, then shows the failure
    // in the status bar and in a message window.
    connect(link_, &ServerLink::start_failed, this, [this](const StartFailure& f) {
        config1_->lock_port(false);
        status_bar_->set_error_message(f.status_text);
        show_message(f.message, f.caption, f.picture);
    });
    connect(link_, &ServerLink::transferring, status1_, &Tserver_status::set_transferring);
    connect(link_, &ServerLink::connection, status1_, &Tserver_status::add_connection);
    connect(link_, &ServerLink::log_lines, logs1_, &Tserver_logs::add_lines);
    // One button toggles the server: from Offline it starts, and from Starting or Online it stops.
    // Presses during Stopping are ignored, so the stop pause cannot be interrupted.
    connect(status1_, &Tserver_status::start_pressed, this, [this] {
        if (state_ == ServerState::Offline) {
            start_server();
        } else if (state_ == ServerState::Starting || state_ == ServerState::Online) {
            stop_server();
        }
    });
    connect(config1_, &Tserver_config::tray_setting_changed, this, &TForm1::set_tray_enabled);
    // Created stopped; show_server_running_elsewhere starts it, and it then polls every 3000 ms.
    elsewhere_watch_ = new QTimer(this);
    elsewhere_watch_->setInterval(3000);
    connect(elsewhere_watch_, &QTimer::timeout, this, &TForm1::watch_server_elsewhere);

    // Centred horizontally and placed a third of the way down. For an available area of 1920x1040
    // at (0,0), x = (1920-817)/2 = 551 and y = (1040-498)/3 = 180.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect free = s->availableGeometry();
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 3);
    }
    status_bar_->set_information_message("Welcome to your Vuriruri-Veltrane!  The 5 minute Vuriruri solution.");
}

TForm1::~TForm1() {
    // The screens write their settings back as they go; the server must be
    // gone before the window that receives its reports.
    link_->stop_and_wait();
}

void TForm1::build_pages() {
    status1_ = new Tserver_status;
    config1_ = new Tserver_config;
    appearance1_ = new Tserver_appearance_scroll;
    logs1_ = new Tserver_logs;
    help1_ = new Thelp_layout;
    about1_ = new Thelp_about;
    credits1_ = new Thelp_credits;
    // The array position is the outer page number used by Item::outer. For example, the server
    // group is index 4, holding status 0, config 1, appearance 2 and logs 3, with status and
    // config wrapped in scroll boxes.
    const std::array<std::vector<QWidget*>, 6> pages = {{
        directory_pages(*this),
        schedule_pages(*this),
        resources_pages(*this),
        online_pages(*this),
        {in_scroll_box(status1_), in_scroll_box(config1_), appearance1_, logs1_},
        {help1_, about1_, new QWidget, credits1_},
    }};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto* inner = new QStackedWidget;
        // Names the inner stacks Notebook2 through Notebook7 for i from 0 to 5.
        inner->setObjectName(QStringLiteral("Notebook%1").arg(i + 2));
        for (QWidget* w : pages[i]) inner->addWidget(w);
        inner_[i] = inner;
        notebook1_->addWidget(inner);
    }
    // Searched with findChild inside directory pages 2 and 1, the same indices the "Add Employee"
    // item (0,2) and editProfile (0,1) open. If no such child is found, the pointer is null.
    add_profile1_ = inner_[0]->widget(2)->findChild<Tadd_employee_profile*>();
    edit_profile1_ = inner_[0]->widget(1)->findChild<Tedit_employee_profile*>();
    connect(edit_profile1_, &Tedit_employee_profile::back_to_search, this, &TForm1::back2search);
    // Any step link on the About page opens the first bar group, Vuriruri Server.
    connect(about1_, &Thelp_about::step_clicked, this, [this](int) { bar_->open_group(0); });
    // The guide links set the next step before returning to About (5,1). They call show_page
    // directly rather than item_clicked, so the About step reset there does not undo the new step.
    connect(config1_, &Tserver_config::guide_link_clicked, this, [this] {
        about1_->set_guide_step(2);
        show_page(5, 1);
    });
    connect(appearance1_->screen(), &Tserver_appearance::guide_link_clicked, this, [this] {
        about1_->set_guide_step(3);
        show_page(5, 1);
    });
}

void TForm1::build_bar() {
    for (const Group& g : navigation()) {
        // add_group returns the group index that the items of this group are attached to.
        const int gi = bar_->add_group(QString::fromLatin1(g.caption));
        for (const Item& it : g.items) bar_->add_item(gi, QString::fromLatin1(it.caption), bar_icon(it.picture, it.fallback));
    }
    connect(bar_, &qt::GroupBar::item_clicked, this, &TForm1::item_clicked);
    connect(bar_, &qt::GroupBar::group_clicked, this, &TForm1::group_clicked);
}

// The group index comes from the bar and is checked by at(), which throws std::out_of_range for a
// position outside the table. Clicking any group header restarts the guide at step 0.
void TForm1::group_clicked(int group) {
    status_bar_->set_help_message(navigation().at(static_cast<std::size_t>(group)).help);
    about1_->set_guide_step(0);
}

// The guide link is shown on Configuration only at step 1 and on Appearance only at step 2. A
// guide therefore moves step 1 to Configuration, its link to step 2, then Appearance to step 3.
// Opening About or Credits from the bar resets the step.
void TForm1::item_clicked(int group, int item) {
    const Item& it = navigation().at(static_cast<std::size_t>(group)).items.at(static_cast<std::size_t>(item));
    if (it.outer == 4 && it.inner == 1) config1_->show_guide_link(about1_->guide_step() == 1);
    if (it.outer == 4 && it.inner == 2) appearance1_->screen()->show_guide_link(about1_->guide_step() == 2);
    if (it.outer == 5 && (it.inner == 1 || it.inner == 3)) about1_->set_guide_step(0);
    show_page(it.outer, it.inner);
    // Items with no help text leave the previous status-bar message in place.
    if (it.help) status_bar_->set_help_message(it.help);
    // Scrolled only after the logs page has become the current page.
    if (it.outer == 4 && it.inner == 3) logs1_->view(1)->scroll_to_end();
}

void TForm1::show_page(int outer, int inner) {
    // The inner page first, so that no other screen of the stack is shown on the way.
    QStackedWidget* stack = inner_.at(static_cast<std::size_t>(outer));
    // The stack lays its page out to fill it, so the screen follows resizing.
    stack->setCurrentIndex(inner);
    notebook1_->setCurrentIndex(outer);
}

// Switches to the edit screen first, then loads the record with the given index into it.
void TForm1::editProfile(std::int64_t index) {
    show_page(0, 1);
    edit_profile1_->load(index);
}

// The signal is emitted after the switch, so listeners refresh a search page that is already
// showing.
void TForm1::back2search(bool refresh) {
    show_page(0, 0);
    if (refresh) emit search_refresh_requested();
}

// These read the stacks themselves rather than a stored copy, so they always match what is on
// screen.
int TForm1::outer_page() const { return notebook1_->currentIndex(); }
int TForm1::inner_page() const { return inner_.at(static_cast<std::size_t>(outer_page()))->currentIndex(); }
QWidget* TForm1::current_screen() const { return inner_.at(static_cast<std::size_t>(outer_page()))->currentWidget(); }

// A command-line port override wins. A negative override means none, so the "Port" setting is used
// instead: with override -1 and a setting of "8080", the port is 8080.
ServerOptions TForm1::server_options() const {
    ServerOptions options = command_line_.options;
    // The port is read here, on the window thread, which owns the settings store.
    if (options.port_override < 0) options.port_override = int_from_text(read_setting_of(kConfig, "Port"));
    return options;
}

// Shows a server of this install that is already running as Online on the status screens without
// changing state_, which stays Offline. A start press then stops in start_server because
// running_elsewhere() is set. Polling begins so the display is cleared once that server ends.
bool TForm1::show_server_running_elsewhere() {
    const auto port = server_running_elsewhere();
    if (!port) return false;
    status1_->set_running_elsewhere(true);
    status1_->set_listening_port(*port);
    status1_->set_state(ServerState::Online);
    status_bar_->set_server_state(ServerState::Online);
    status_bar_->set_information_message("The Vuriruri server of this install root already runs as a service on port " +
                                         std::to_string(*port) + ".");
    elsewhere_watch_->start();
    return true;
}

// Once the other server is gone, polling stops and the state goes through set_server_state so that
// icons and screens return to Offline.
void TForm1::watch_server_elsewhere() {
    if (server_running_elsewhere()) return;
    elsewhere_watch_->stop();
    status1_->set_running_elsewhere(false);
    set_server_state(ServerState::Offline);
}

// Only an Offline window with no server running elsewhere starts. The running mark is taken before
// starting; if another instance holds it, the mark is dropped and the other server is shown
// instead. The port stays locked until a failure, a stop timer or an Offline report.
void TForm1::start_server() {
    if (state_ != ServerState::Offline || status1_->running_elsewhere()) return;
    running_mark_ = std::make_unique<RunningServerMark>();
    if (running_mark_->another_runs()) {
        running_mark_.reset();
        show_server_running_elsewhere();
        return;
    }
    config1_->lock_port(true);
    set_server_state(ServerState::Starting);
    link_->start(server_options());
}

void TForm1::stop_server() {
    if (state_ != ServerState::Starting && state_ != ServerState::Online) return;
    // A running server gets a longer pause (2600 ms) than one still starting (860 ms) before the
    // window reports Offline.
    const int pause_ms = state_ == ServerState::Online ? 2600 : 860;
    set_server_state(ServerState::Stopping);
    link_->request_stop();
    // Each stop gets a new number, and a timer whose number is no longer the latest, or that fires
    // after the state has left Stopping, does nothing.
    const int generation = ++stop_generation_;
    // The window stays responsive during the pause; a new start is held back
    // by the link until the old server has released its port and log files.
    QTimer::singleShot(pause_ms, this, [this, generation] {
        if (generation != stop_generation_ || state_ != ServerState::Stopping) return;
        set_server_state(ServerState::Offline);
        config1_->lock_port(false);
    });
}

// Only forward steps from the matching state are taken, so late or repeated reports are ignored.
// Offline is honoured only while Starting or Online, and only when the link has no active server.
// During Stopping, only the stop timer moves the state on.
void TForm1::state_reported(ServerState state) {
    switch (state) {
    case ServerState::Starting:
        if (state_ == ServerState::Offline) set_server_state(ServerState::Starting);
        break;
    case ServerState::Online:
        if (state_ == ServerState::Starting) set_server_state(ServerState::Online);
        break;
    case ServerState::Offline:
        // A failed start, or a server that ended by itself.
        if ((state_ == ServerState::Starting || state_ == ServerState::Online) && !link_->server_active()) {
            set_server_state(ServerState::Offline);
            config1_->lock_port(false);
        }
        break;
    case ServerState::Stopping: break;
    }
}

// The single place where the state changes. On Online, the running mark records the link's port;
// on Offline, the mark is dropped. Port and address show 0 except when Online.
void TForm1::set_server_state(ServerState state) {
    state_ = state;
    if (running_mark_ && state == ServerState::Online) running_mark_->set_port(link_->listening_port());
    if (state == ServerState::Offline) running_mark_.reset();
    status1_->set_listening_port(state == ServerState::Online ? link_->listening_port() : 0);
    status1_->set_listening_address(state == ServerState::Online ? link_->listening_address() : 0);
    status1_->set_state(state);
    status_bar_->set_server_state(state);
    // Starting is excluded, so during a start the tray, window and bar keep the previous (off)
    // icons.
    if (state == ServerState::Online || state == ServerState::Stopping || state == ServerState::Offline) {
        const bool on = state == ServerState::Online;
        const QIcon icon = console_icon(on ? "serveron_small.ico" : "serveroff_small.ico");
        if (!icon.isNull()) {
            tray_->setIcon(icon);
            setWindowIcon(icon);
        }
        // Bar item (0,0) is Server Status, whose picture follows the on and off state.
        bar_->set_item_icon(0, 0, bar_icon(on ? "System_bar_server_on.bmp" : "System_bar_server_off.bmp",
                                           on ? QStyle::SP_DialogApplyButton : QStyle::SP_ComputerIcon));
    }
}

// When the window is not minimized, the flag is only stored for changeEvent. When it is already
// minimized, turning the tray on hides the window into the tray, and turning it off hides the tray
// icon and shows the window minimized on the taskbar.
void TForm1::set_tray_enabled(bool on) {
    tray_enabled_ = on;
    if (isMinimized()) {
        tray_->setVisible(on);
        if (on) hide();
        else showMinimized();
    }
}

void TForm1::bring_to_front() {
    // The tray icon only stands in for a hidden window, so it is removed as the window comes back.
    tray_->hide();
    showNormal();
    raise();
    activateWindow();
}

// Runs once. The zero timer lets first_activation run after the show event has finished and the
// window is visible.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, &TForm1::first_activation);
    }
}

// Offline is set first so the icons and status screens start in a known state. Auto-start happens
// for either startup mode or the command-line run flag, but never when a server is already running
// elsewhere. The About page is opened last.
void TForm1::first_activation() {
    tray_enabled_ = setting_to_bool(read_setting_of(kConfig, "M2Tray"));
    const QIcon off = console_icon("serveroff_small.ico");
    if (!off.isNull()) tray_->setIcon(off);
    set_server_state(ServerState::Offline);
    const std::string mode = read_setting_of(kConfig, "StartServer");
    if (!show_server_running_elsewhere() &&
        (mode == "On Running Program" || mode == "On Computer Startup" || command_line_.run_now))
        start_server();
    status1_->refresh_figures();
    show_page(5, 1);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Acts only on a state change into minimized, and only when the tray is both enabled and
    // available.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_enabled_ &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_->show();
        // The hide is deferred through the event loop so it does not happen inside the
        // state-change handling.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

// The counter is saved before stopping. Any non-Offline state, or a link that still reports an
// active server, is stopped and waited for, so the window blocks until the server ends before
// closed is emitted.
void TForm1::closeEvent(QCloseEvent* event) {
    status1_->save_counter();
    if (state_ != ServerState::Offline || link_->server_active()) {
        set_server_state(ServerState::Stopping);
        link_->stop_and_wait();
        set_server_state(ServerState::Offline);
    }
    event->accept();
    emit closed();
}

} // namespace vv::console
