#pragma once
// The console's main window: the navigation bar, the page stacks holding
// every screen, the status bar and the tray icon; it starts and stops the
// server and carries its reports to the screens.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "webserver/running_server.h"
#include "webserver/server_host.h"

class QStackedWidget;
class QSystemTrayIcon;
class QTimer;

namespace vv::qt {
class GroupBar;
}

namespace vv::console {

class ServerLink;
class Tstatus_bar;
class Tserver_status;
class Tserver_config;
class Tserver_appearance_scroll;
class Tserver_logs;
class Thelp_layout;
class Thelp_about;
class Thelp_credits;
class Tadd_employee_profile;
class Tedit_employee_profile;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(CommandLine command_line, QWidget* parent = nullptr);
    ~TForm1() override;

    // Navigation as the bar does it.
    void show_page(int outer, int inner);
    int outer_page() const;
    int inner_page() const;
    // The screen shown on the current inner page.
    QWidget* current_screen() const;

    // The server, as the status screen's button and the start-up use it.
    void start_server();
    void stop_server();
    ServerState server_state() const { return state_; }
    void set_server_state(ServerState state);

    qt::GroupBar* bar() const { return bar_; }
    Tstatus_bar* status_bar() const { return status_bar_; }
    Tserver_status* server_status() const { return status1_; }
    Tserver_config* server_config() const { return config1_; }
    Tserver_appearance_scroll* server_appearance() const { return appearance1_; }
    Tserver_logs* server_logs() const { return logs1_; }
    Thelp_about* help_about() const { return about1_; }
    Thelp_layout* help_layout() const { return help1_; }
    Tadd_employee_profile* add_employee_profile() const { return add_profile1_; }
    Tedit_employee_profile* edit_employee_profile() const { return edit_profile1_; }
    ServerLink* server_link() const { return link_; }
    QSystemTrayIcon* tray() const { return tray_; }
    bool first_activation_done() const { return activated_; }

    // Shows the directory's edit screen with the profile at `index` (from 0).
    void editProfile(std::int64_t index);
    // Shows the directory's search screen; with `refresh`, asks it to repeat
    // its current page (search_refresh_requested).
    void back2search(bool refresh);

public slots:
    void bring_to_front();

signals:
    // The search screen repeats its current page: the profiles changed.
    void search_refresh_requested();

    // The window has closed (the server is stopped by then): the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_pages();
    void build_bar();
    void first_activation();
    void item_clicked(int group, int item);
    void group_clicked(int group);
    void state_reported(ServerState state);
    void set_tray_enabled(bool on);
    // When the server of this install root already runs in another process
    // (the system service), shows it and returns true: the console then
    // starts none of its own, and watches for that server to end.
    bool show_server_running_elsewhere();
    void watch_server_elsewhere();
    ServerOptions server_options() const;

    CommandLine command_line_;
    ServerState state_ = ServerState::Offline;
    int stop_generation_ = 0;
    bool activated_ = false;
    bool tray_enabled_ = false;
    ServerLink* link_ = nullptr;
    qt::GroupBar* bar_ = nullptr;
    QStackedWidget* notebook1_ = nullptr;
    std::array<QStackedWidget*, 6> inner_{};
    Tstatus_bar* status_bar_ = nullptr;
    Tserver_status* status1_ = nullptr;
    Tserver_config* config1_ = nullptr;
    Tserver_appearance_scroll* appearance1_ = nullptr;
    Tserver_logs* logs1_ = nullptr;
    Thelp_layout* help1_ = nullptr;
    Thelp_about* about1_ = nullptr;
    Thelp_credits* credits1_ = nullptr;
    Tadd_employee_profile* add_profile1_ = nullptr;
    Tedit_employee_profile* edit_profile1_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    // Held while this console's own server runs.
    std::unique_ptr<RunningServerMark> running_mark_;
    QTimer* elsewhere_watch_ = nullptr;
};

} // namespace vv::console
