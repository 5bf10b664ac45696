/*
 * Builds the server settings screen over the server configuration file: port, welcome message,
 * start mode and minimize-to-tray. The constructor lays out the controls, calls load(), and only
 * then connects the change signals, so filling the controls writes nothing; loading_ blocks writes
 * when load() runs again later. Each change goes through save(), which writes one key and reloads
 * the screen on failure; on success it emits tray_setting_changed and sets or removes the
 * autostart entry to match the start mode. The welcome memo is saved when it loses focus, through
 * the event filter, and is stored with CRLF line ends.
 */
#include "console/server/server_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "console/message_windows.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/autostart.h"
#include "platform/io_error.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

const std::string kConfig = ini_path(kServerConfigFile);

} // namespace

Tserver_config::Tserver_config(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("server_config1"));
    setMinimumHeight(369);
    banner_at("System_image_server_configure.BMP", 2, 6, this);
    box1_ = group_box(this);
    box2_ = group_box(this);
    caption_at("Server Settings", 10, 55, this, true);
    QLabel* port_caption = caption_at("Run Server On Port", 30, 88, this);
    QLabel* welcome_caption = caption_at("Welcome Message", 30, 117, this);
    QLabel* start_caption = caption_at("Start Server", 30, 233, this);
    caption_at("Server Application Settings", 10, 290, this, true);

    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setRange(1, 65535); // every port the server can listen on
    port_->setGeometry(157, 83, 66, 22);
    port_->setToolTip(QStringLiteral("Select the port that you want to run your Vuriruri server on."));
    // Shown by lock_port while the port cannot be changed.
    port_note_ = caption_at("(stop server to modify port number)", 225, 88, this);
    port_note_->hide();

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("welcome"));
    memo_->setGeometry(70, 145, 350, 70);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setToolTip(QStringLiteral("This text will appear at the top of your Vuriruri's homepage"));
    // The filter catches the memo's focus-out, which is when the message is saved.
    memo_->installEventFilter(this);

    start_ = new QComboBox(this);
    start_->setObjectName(QStringLiteral("startMode"));
    start_->addItems({QStringLiteral("Manually"), QStringLiteral("On Running Program"),
                      QStringLiteral("On Computer Startup")});
    start_->move(113, 230);
    start_->adjustSize();
    start_->setToolTip(QStringLiteral("If you don't want to manually start the Vuriruri server, change this setting"));

    tray_ = new QCheckBox(QStringLiteral("Minimize to tray"), this);
    tray_->setObjectName(QStringLiteral("toTray"));
    tray_->setGeometry(25, 319, 200, 20);
    tray_->setToolTip(QStringLiteral("This determines where this program minimizes to"));

    // Each input is named by its caption.
    port_caption->setBuddy(port_);
    welcome_caption->setBuddy(memo_);
    start_caption->setBuddy(start_);

    guide_ = guide_link("System_help_about_gotostep2.bmp", "Continue with Step 2 of Setup", this);
    guide_->installEventFilter(this);

    load();
    connect(port_, &QSpinBox::valueChanged, this, [this](int port) { save("Port", std::to_string(port)); });
    connect(start_, &QComboBox::currentIndexChanged, this,
            [this] { save("StartServer", qt::from_qstring(start_->currentText())); });
    // Toggled, not clicked: a screen reader's toggle action changes it too.
    connect(tray_, &QCheckBox::toggled, this, [this](bool on) { save("M2Tray", bool_to_setting(on)); });
}

void Tserver_config::load() {
    loading_ = true;
    // A stored value outside 1 to 65535 is clamped by the spin box.
    port_->setValue(int_from_text(read_setting_of(kConfig, "Port")));
    welcome_ = qt::to_qstring(decode_welcome_message(read_setting_of(kConfig, "WMessage")))
                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(welcome_);
    // Text that is not in the list gives index -1, which leaves the combo box with no selection.
    start_->setCurrentIndex(start_->findText(qt::to_qstring(read_setting_of(kConfig, "StartServer"))));
    tray_->setChecked(setting_to_bool(read_setting_of(kConfig, "M2Tray")));
    loading_ = false;
}

void Tserver_config::welcome_left() {
    const QString text = memo_->toPlainText();
    if (text == welcome_) return; // an unchanged message keeps its stored form
    std::string crlf;
    // Each newline goes back to CRLF, so "a\nb" is stored as "a\r\nb".
    for (char c : qt::from_qstring(text)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // On a failed write save() reloads the screen, which restores both the memo and welcome_ from
    // the file.
    if (save("WMessage", encode_welcome_message(crlf))) welcome_ = text;
}

// Only the changed key is written: a setting the administrator did not touch
// keeps its stored value, even one this screen cannot show. After a failed
// write nothing else changes and the screen shows the file again.
bool Tserver_config::save(const char* key, const std::string& value) {
    // Changes made while load() fills the controls are not written.
    if (loading_) return false;
    if (!write_settings(kConfig, {{key, value}}, "Server Settings")) {
        // Reloading makes every control show what the file holds after the failed write.
        load();
        return false;
    }
    // The tray setting and the autostart entry are synced after every successful write, not only
    // after the key they belong to.
    emit tray_setting_changed(tray_->isChecked());
    const std::string mode = qt::from_qstring(start_->currentText());
    try {
        if (mode == "Manually" || mode == "On Running Program") {
            platform::remove_autostart(kAutostartName);
        } else if (mode == "On Computer Startup") {
            const std::string program = qt::qstring_to_native(QCoreApplication::applicationFilePath());
            // The program's native path, quoted, plus " /r" becomes the autostart command; any
            // other start mode text changes nothing.
            platform::set_autostart(kAutostartName, platform::exec_quoted(program) + " /r");
        }
    } catch (const EInOutError& e) {
        // An autostart failure is reported but still returns true, because the setting itself was
        // written.
        show_message("\r\n" + std::string(e.what()), "Server Settings", kErrorPicture);
    }
    return true;
}

void Tserver_config::lock_port(bool locked) {
    port_->setEnabled(!locked);
    port_note_->setVisible(locked);
}

void Tserver_config::show_guide_link(bool shown) {
    guide_->setVisible(shown);
    // 369 is the bottom of the second box (285 + 75 + 9); the extra 10 px keeps a margin below the
    // link.
    setMinimumHeight(shown ? 369 + guide_->height() + 10 : 369);
    resizeEvent(nullptr);
}

bool Tserver_config::guide_link_shown() const { return !guide_->isHidden(); }

bool Tserver_config::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::FocusOut) welcome_left();
    if (watched == guide_ && event->type() == QEvent::MouseButtonRelease) emit guide_link_clicked();
    return QWidget::eventFilter(watched, event);
}

void Tserver_config::resizeEvent(QResizeEvent*) {
    // The first box spans y 50 to 275 and the second 285 to 360, each inset by 5 px on both sides.
    box1_->setGeometry(5, 50, width() - 10, 225);
    box2_->setGeometry(5, 285, width() - 10, 75);
    box1_->lower();
    box2_->lower();
    // The guide link sits right-aligned 10 px below the second box.
    guide_->move(width() - guide_->width() - 5, 370);
}

} // namespace vv::console
