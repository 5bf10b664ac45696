#pragma once
// The main window's status bar: a message with the picture of its kind
// (error, alert, information, help) and the server's state word.
#include <QPixmap>
#include <QWidget>
#include <string>

#include "webserver/server_host.h"

class QLabel;

namespace vv::console {

class Tstatus_bar : public QWidget {
    Q_OBJECT
public:
    explicit Tstatus_bar(QWidget* parent = nullptr);

    void set_error_message(const std::string& text);
    void set_alert_message(const std::string& text);
    void set_information_message(const std::string& text);
    void set_help_message(const std::string& text);
    void clear_message();
    void set_server_state(ServerState state);

    // The whole message, and the part of it that fits the bar.
    QString message_text() const;
    QString shown_message_text() const;
    bool picture_shown() const;
    QString state_text() const;
    QColor state_colour() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_message(const std::string& text, const char* picture_name);
    void fit_message();

    QLabel* picture_ = nullptr;
    QString message_;
    QLabel* text_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* state_ = nullptr;
    QColor state_colour_;
};

} // namespace vv::console
