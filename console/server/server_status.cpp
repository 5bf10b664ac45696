/*
 * Shows the server's state on a painted banner, with the start button, a browser button and rows
 * of figures beneath. set_state drives the button's caption, icon and hint and the banner height,
 * and re-reads the configured port. The listening port and address replace the configured values
 * only while Online. The page counter is read from the statistics file at construction, counted in
 * memory by add_connection and written by save_counter only when it differs from the last count
 * written.
 */
#include "console/server/server_status.h"

#include <QDesktopServices>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <optional>

#include "console/console_pictures.h"
#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"
#include "webserver/xBase.h"

namespace vv::console {
namespace {

// The statistics file (pagesviewed) and the server configuration file (Port).
const std::string kStats = ini_path(kServerStatsFile);
const std::string kConfig = ini_path(kServerConfigFile);

QString qs(const std::string& s) { return qt::to_qstring(s); }

} // namespace

Tserver_status::Tserver_status(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("server_status1"));
    const HostAddress host = local_host_address();
    // The computer name is shown after two backslashes.
    host_name_ = qs("\\\\" + host.name);
    address_ = qs(host.address);
    play_ = console_picture("System_icon_play_1.BMP");
    stop_ = console_picture("System_icon_stop_1.BMP");
    eye_ = console_picture("System_icon_eye_1.BMP");
    offline_picture_ = console_picture("System_image_server_offline_1.BMP");
    starting_picture_ = console_picture("System_image_server_starting_1.BMP");
    online_picture_ = console_picture("System_image_server_online_1.BMP");

    start_ = new QPushButton(this);
    start_->setObjectName(QStringLiteral("startButton"));
    start_->resize(140, 40);
    connect(start_, &QPushButton::clicked, this, [this] {
        // The content figures are refreshed before the main window is told to start or stop the
        // server.
        refresh_figures();
        emit start_pressed();
    });
    view_ = new QPushButton(QStringLiteral("View ..."), this);
    view_->setObjectName(QStringLiteral("viewButton"));
    view_->setToolTip(QStringLiteral("Click here to launch a browser window with your Vuriruri site in it"));
    if (!eye_.isNull()) view_->setIcon(eye_);
    view_->setGeometry(490, 168, 80, 25);
    // Opens the address built by connect_address, which uses the listening port and address while
    // Online.
    connect(view_, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl(connect_address())); });

    // An unreadable file has been reported already: the count starts at 0
    // and nothing is written until there is a count to keep.
    const std::optional<std::string> stored = try_read_setting(kStats, "pagesviewed");
    // A missing or unreadable value counts from 0; saved_counter_ starts equal, so nothing is
    // written until the count changes.
    counter_ = int_from_text(stored.value_or("0"));
    saved_counter_ = counter_;
    // A value present but empty is rewritten as "0".
    if (stored && stored->empty()) write_settings(kStats, {{"pagesviewed", "0"}}, "Server Statistics");
    // set_state also reads the configured port and gives the start button its caption before the
    // first paint.
    set_state(ServerState::Offline);
    refresh_figures();
}

Tserver_status::~Tserver_status() { save_counter(); }

QString Tserver_status::port_text() const {
    // The listening port wins only while Online and non-zero; otherwise the Port setting read at
    // the last state change is used.
    if (state_ == ServerState::Online && listening_port_ != 0) return QString::number(listening_port_);
    return QString::number(configured_port_);
}

void Tserver_status::set_listening_port(std::uint16_t port) {
    listening_port_ = port;
    update();
}

void Tserver_status::set_listening_address(std::uint32_t address) {
    listening_address_ = address;
    update();
}

QString Tserver_status::address_text() const {
    // Zero means every address, so the computer's own address is shown instead.
    if (state_ == ServerState::Online && listening_address_ != 0) return qs(web::address_text(listening_address_));
    return address_;
}

QString Tserver_status::connect_address() const {
    return QStringLiteral("http://") + address_text() + QLatin1Char(':') + port_text() + QStringLiteral("/index.html");
}

void Tserver_status::set_state(ServerState state) {
    state_ = state;
    // The port can change only while the server is Offline, so it is read
    // when the state changes, not while drawing.
    configured_port_ = int_from_text(read_setting_of(kConfig, "Port"));
    switch (state) {
    case ServerState::Offline:
        set_caption(start_, QStringLiteral("  Start Server  "));
        start_->setIcon(play_.isNull() ? QIcon() : QIcon(play_));
        start_->setToolTip(QStringLiteral("Start the Vuriruri Server so users can use the website"));
        break;
    case ServerState::Starting:
    // Both passing states offer to cancel; their tooltip is not set here, so the previous one
    // stays.
    case ServerState::Stopping:
        set_caption(start_, QStringLiteral("  Cancel  "));
        start_->setIcon(stop_.isNull() ? QIcon() : QIcon(stop_));
        break;
    case ServerState::Online:
        set_caption(start_, QStringLiteral("  Stop Server  "));
        start_->setIcon(stop_.isNull() ? QIcon() : QIcon(stop_));
        start_->setToolTip(QStringLiteral("Stop the Vuriruri Server so users cannot use the website"));
        break;
    }
    view_->setVisible(state == ServerState::Online);
    // These heights match the banner paintEvent draws, so the widget is tall enough for the Online
    // rows.
    setMinimumHeight(state == ServerState::Online ? 415 : 290);
    update();
}

void Tserver_status::set_running_elsewhere(bool on) {
    elsewhere_ = on;
    start_->setEnabled(!on);
    start_->setToolTip(on ? QStringLiteral("The server runs as a system service: start and stop it with systemctl")
                          : QString());
    // Reapplying the state puts back the Offline or Online hint that was just cleared.
    if (!on) set_state(state_);  // puts the button's own hint back
    update();
}

void Tserver_status::set_transferring(bool on) {
    transferring_ = on;
    update();
}

void Tserver_status::add_connection() {
    // Counted in memory only; save_counter writes it.
    ++counter_;
    update();
}

void Tserver_status::refresh_figures() {
    figures_ = count_content(DateTime::now(), figures_);
    update();
}

void Tserver_status::save_counter() {
    // Written once per new count: closing the window and destroying the
    // screen do not write (or report a failure) twice.
    if (counter_ == saved_counter_) return;
    // saved_counter_ moves before the write, so a failed write is not tried again until the count
    // changes.
    saved_counter_ = counter_;
    write_settings(kStats, {{"pagesviewed", std::to_string(counter_)}}, "Server Statistics");
}

QStringList Tserver_status::lines() const {
    QStringList out;
    auto add = [&](const char* label, const QString& value) { out << QString::fromLatin1(label) + value; };
    auto n = [](std::int64_t v) { return qs(with_thousands(v)); };
    // The server rows appear only while Online; the content rows always do.
    if (state_ == ServerState::Online) {
        add("Server Running on Computer : ", host_name_);
        add("Server Running on IP : ", address_text());
        add("Server Port : ", port_text());
        if (elsewhere_) add("Server Running As : ", QStringLiteral("System service (another program)"));
        add("Connect Through Address : ", connect_address());
        add("Transferring : ", transferring_ ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    add("Files Sent : ", n(counter_));
    add("Employees in Database : ", n(figures_.employees));
    add("Future Scheduled Company Events : ", n(figures_.future_events));
    add("Company Resources : ", n(figures_.resources));
    add("Company Resources Currently Signed Out : ", n(figures_.signed_out));
    add("Future Resource Bookings : ", n(figures_.future_bookings));
    add("Online Resources : ", n(figures_.online_resources) + QStringLiteral(" Resources in ") +
                                   n(figures_.online_folders) + QStringLiteral(" Folders"));
    return out;
}

void Tserver_status::resizeEvent(QResizeEvent*) { start_->move(width() - 156, 22); }

void Tserver_status::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The same heights as set_state's minimum height, so the banner fits the widget.
    const int h = state_ == ServerState::Online ? 415 : 290;
    const QRect banner(5, 5, width() - 10, h - 10);
    QLinearGradient g(banner.topLeft(), banner.bottomLeft());
    g.setColorAt(0, QColor(110, 118, 130));
    g.setColorAt(1, QColor(84, 92, 104));
    p.fillRect(banner, g);

    // Starting and Stopping share the starting picture.
    const QPixmap& pic = state_ == ServerState::Offline  ? offline_picture_
                         : state_ == ServerState::Online ? online_picture_
                                                         : starting_picture_;
    if (!pic.isNull()) p.drawPixmap(15, 15, pic);

    QFont f = font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(80, 19 + QFontMetrics(f).ascent(), QStringLiteral("Vuriruri Server is Currently"));
    QFont big = font();
    big.setBold(true);
    big.setPointSize(16);
    p.setFont(big);
    QString word;
    QColor colour;
    switch (state_) {
    case ServerState::Offline: word = QStringLiteral("OFFLINE"), colour = Qt::red; break;
    case ServerState::Starting: word = QStringLiteral("STARTING"), colour = Qt::yellow; break;
    case ServerState::Stopping: word = QStringLiteral("STOPPING"), colour = Qt::yellow; break;
    case ServerState::Online: word = QStringLiteral("ONLINE"), colour = QColor(0, 255, 0); break;
    }
    p.setPen(colour);
    p.drawText(120, 39 + QFontMetrics(big).ascent(), word);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(banner.left(), 79, banner.right(), 79);

    QFont label = font();
    label.setBold(true);
    QFont value = font();
    const QFontMetrics lm(label);
    int y = 100;
    for (const QString& line : lines()) {
        // Every label ends in " : ", so cut falls just after it; a label 180 pixels wide puts its
        // value at x 235.
        const int cut = line.indexOf(QStringLiteral(" : ")) + 3;
        const QString l = line.left(cut), v = line.mid(cut);
        p.setFont(label);
        p.setPen(Qt::white);
        p.drawText(30, y + lm.ascent(), l);
        p.setFont(value);
        p.setPen(QColor(255, 244, 200));
        p.drawText(30 + lm.horizontalAdvance(l) + 25, y + lm.ascent(), v);
        // Rows sit 25 pixels apart from y 100, so thirteen Online rows put the last at 400, inside
        // the 415 banner.
        y += 25;
    }
}

} // namespace vv::console
