#include "console/status_bar.h"

#include <QLabel>

#include "console/console_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

Tstatus_bar::Tstatus_bar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(21);
    setAutoFillBackground(true);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("messagePicture"));
    picture_->setGeometry(3, 3, 16, 16);
    picture_->setScaledContents(true);
    picture_->hide();
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("messageText"));
    caption_ = new QLabel(QStringLiteral("Vuriruri is:"), this);
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("stateWord"));
    state_->setIndent(4);
    QFont bold = state_->font();
    bold.setBold(true);
    state_->setFont(bold);
    // At creation the state word is Offline in a softer red.
    state_->setText(QStringLiteral("Offline"));
    state_colour_ = QColor(208, 51, 51);
    state_->setStyleSheet(QStringLiteral("color: %1;").arg(state_colour_.name()));
}

void Tstatus_bar::resizeEvent(QResizeEvent*) {
    const int w = width();
    text_->setGeometry(23, 2, std::max(0, w - 152), 17);
    caption_->setGeometry(w - 122, 2, 57, 17);
    state_->setGeometry(w - 65, 2, 62, 17);
}

void Tstatus_bar::show_message(const std::string& text, const char* picture_name) {
    const QPixmap p = console_picture(picture_name);
    if (p.isNull()) return; // a message is shown only with its picture
    picture_->setPixmap(p);
    picture_->show();
    text_->setText(qt::to_qstring(text));
}

void Tstatus_bar::set_error_message(const std::string& text) { show_message(text, "System_statusbar_error.bmp"); }
void Tstatus_bar::set_alert_message(const std::string& text) { show_message(text, "System_statusbar_alert.bmp"); }
void Tstatus_bar::set_information_message(const std::string& text) {
    show_message(text, "System_statusbar_info.bmp");
}
void Tstatus_bar::set_help_message(const std::string& text) { show_message(text, "System_statusbar_help.bmp"); }

void Tstatus_bar::clear_message() {
    text_->clear();
    picture_->hide();
}

void Tstatus_bar::set_server_state(ServerState state) {
    switch (state) {
    case ServerState::Offline: state_->setText(QStringLiteral("Offline")); state_colour_ = Qt::red; break;
    case ServerState::Starting: state_->setText(QStringLiteral("Starting")); state_colour_ = Qt::yellow; break;
    case ServerState::Online: state_->setText(QStringLiteral("Online")); state_colour_ = QColor(0, 128, 0); break;
    case ServerState::Stopping: state_->setText(QStringLiteral("Stopping")); state_colour_ = Qt::yellow; break;
    }
    state_->setStyleSheet(QStringLiteral("color: %1;").arg(state_colour_.name()));
}

QString Tstatus_bar::message_text() const { return text_->text(); }
bool Tstatus_bar::picture_shown() const { return !picture_->isHidden(); }
QString Tstatus_bar::state_text() const { return state_->text(); }
QColor Tstatus_bar::state_colour() const { return state_colour_; }

} // namespace vv::console
