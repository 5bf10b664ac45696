#pragma once
// The server settings screen: port, welcome message, start mode and the
// minimise-to-tray switch of server_config.dat, and the start-with-computer
// entry. Every change is written at once, and only what was changed.
#include <QWidget>
#include <string>

class QSpinBox;
class QPlainTextEdit;
class QComboBox;
class QCheckBox;
class QLabel;

namespace vv::console {

// The name of the start-with-computer entry.
inline const char* const kAutostartName = "Veltrane-Vuriruri";

class Tserver_config : public QWidget {
    Q_OBJECT
public:
    explicit Tserver_config(QWidget* parent = nullptr);

    // While the server is not Offline the port cannot be changed.
    void lock_port(bool locked);
    void show_guide_link(bool shown);
    bool guide_link_shown() const;

    QSpinBox* port_edit() const { return port_; }
    QPlainTextEdit* welcome_memo() const { return memo_; }
    QComboBox* start_combo() const { return start_; }
    QCheckBox* tray_check() const { return tray_; }
    QLabel* port_note() const { return port_note_; }

signals:
    void tray_setting_changed(bool to_tray);
    void guide_link_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void welcome_left();
    bool save(const char* key, const std::string& value);

    QSpinBox* port_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QComboBox* start_ = nullptr;
    QCheckBox* tray_ = nullptr;
    QLabel* port_note_ = nullptr;
    QLabel* guide_ = nullptr;
    QWidget* box1_ = nullptr;
    QWidget* box2_ = nullptr;
    QString welcome_; // the welcome message as stored
    bool loading_ = false;
};

} // namespace vv::console
