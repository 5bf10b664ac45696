#include "console/status_bar.h"

#include <QLabel>
#include <algorithm>

#include "console/console_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// The yellow of Starting and Stopping, dark enough to be read on the bar's grey.
const QColor kAmber(140, 84, 0);

} // namespace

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
    // "Vuriruri is:" ends where the state word begins, whole in any font.
    const int caption_width = std::max(57, caption_->fontMetrics().horizontalAdvance(caption_->text()) + 2);
    caption_->setGeometry(w - 65 - caption_width, 2, caption_width, 17);
    state_->setGeometry(w - 65, 2, 62, 17);
    fit_message();
}

// A message longer than its place ends in "..."; the whole text is the
// hint and what a screen reader reads.
void Tstatus_bar::fit_message() {
    const QString shown = text_->fontMetrics().elidedText(message_, Qt::ElideRight, text_->width());
    text_->setText(shown);
    text_->setToolTip(shown == message_ ? QString() : message_);
    text_->setAccessibleName(message_);
}

void Tstatus_bar::show_message(const std::string& text, const char* picture_name) {
    const QPixmap p = console_picture(picture_name);
    if (p.isNull()) return; // a message is shown only with its picture
    picture_->setPixmap(p);
    picture_->show();
    message_ = qt::to_qstring(text);
    fit_message();
}

void Tstatus_bar::set_error_message(const std::string& text) { show_message(text, "System_statusbar_error.bmp"); }
void Tstatus_bar::set_alert_message(const std::string& text) { show_message(text, "System_statusbar_alert.bmp"); }
void Tstatus_bar::set_information_message(const std::string& text) {
    show_message(text, "System_statusbar_info.bmp");
}
void Tstatus_bar::set_help_message(const std::string& text) { show_message(text, "System_statusbar_help.bmp"); }

void Tstatus_bar::clear_message() {
    message_.clear();
    fit_message();
    picture_->hide();
}

void Tstatus_bar::set_server_state(ServerState state) {
    switch (state) {
    case ServerState::Offline: state_->setText(QStringLiteral("Offline")); state_colour_ = Qt::red; break;
    case ServerState::Starting: state_->setText(QStringLiteral("Starting")); state_colour_ = kAmber; break;
    case ServerState::Online: state_->setText(QStringLiteral("Online")); state_colour_ = QColor(0, 128, 0); break;
    case ServerState::Stopping: state_->setText(QStringLiteral("Stopping")); state_colour_ = kAmber; break;
    }
    state_->setStyleSheet(QStringLiteral("color: %1;").arg(state_colour_.name()));
}

QString Tstatus_bar::message_text() const { return message_; }
QString Tstatus_bar::shown_message_text() const { return text_->text(); }
bool Tstatus_bar::picture_shown() const { return !picture_->isHidden(); }
QString Tstatus_bar::state_text() const { return state_->text(); }
QColor Tstatus_bar::state_colour() const { return state_colour_; }

} // namespace vv::console
