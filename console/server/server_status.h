#pragma once
// The status screen: starts and stops the server, shows its state on a
// banner with the computer's address, the transfer flag, the connection
// counter and figures about the intranet's content.
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>

#include "console/content_figures.h"
#include "webserver/server_host.h"

class QPushButton;

namespace vv::console {

class Tserver_status : public QWidget {
    Q_OBJECT
public:
    explicit Tserver_status(QWidget* parent = nullptr);
    ~Tserver_status() override;

    void set_state(ServerState state);
    ServerState state() const { return state_; }
    void set_transferring(bool on);
    // The port the running server really listens on (0: not known), shown
    // instead of the configured one when a command line chose another.
    void set_listening_port(std::uint16_t port);
    // The one address the running server listens on (network order; 0: all
    // of this computer's), shown instead of the computer's own address.
    void set_listening_address(std::uint32_t address);
    // The server of this install root runs in another process (the system
    // service): shown as running, with no button to start or stop it here.
    void set_running_elsewhere(bool on);
    bool running_elsewhere() const { return elsewhere_; }
    void add_connection();
    void refresh_figures();
    void save_counter();

    std::int64_t counter() const { return counter_; }
    const ContentFigures& figures() const { return figures_; }
    QString connect_address() const;
    // The label and value lines as drawn, "label value" each (tests, screen readers).
    QStringList lines() const;
    QPushButton* start_button() const { return start_; }

signals:
    // The start button was pressed; the main window starts or stops the server.
    void start_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString port_text() const;
    QString address_text() const;

    ServerState state_ = ServerState::Offline;
    bool transferring_ = false;
    bool elsewhere_ = false;
    std::uint16_t listening_port_ = 0;
    std::uint32_t listening_address_ = 0;
    std::int64_t counter_ = 0;
    std::int64_t saved_counter_ = 0; // the count last written (or tried)
    int configured_port_ = 0;        // Port of server_config.dat
    ContentFigures figures_;
    QString host_name_, address_;
    QPushButton* start_ = nullptr;
    QPushButton* view_ = nullptr;
    QPixmap play_, stop_, eye_;
    QPixmap offline_picture_, starting_picture_, online_picture_;
};

} // namespace vv::console
