/*
 * Builds the booking form from fixed-position captions, a name line and a notes memo, then fills
 * it and reads it back for the bookings screen. open keeps the period, writes it into the From and
 * To lines through period_line, and shows the booking's name and its notes with CR LF turned into
 * LF. signed_out_under and notes read the fields back, with the notes' LF turned into CR LF again.
 * Ok and Cancel only raise accepted and cancelled; whoever connects to them acts on the choice.
 */
#include "console/resources/resource_signout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "console/resources/resource_parts.h"
#include "console/screen_parts.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

std::string period_line(DateTime when) {
    static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    const auto f = when.fields();
    // Hour 0 shows as 12 am, 12 as 12 pm and 23 as 11 pm; minutes below 10 get a leading zero, as
    // in 9:05.
    const int hour = f.hour % 12 == 0 ? 12 : f.hour % 12;
    const std::string minutes = (f.minute < 10 ? "0" : "") + std::to_string(f.minute);
    // at throws std::out_of_range for a month outside 1 to 12.
    return std::to_string(hour) + ":" + minutes + (f.hour < 12 ? " am" : " pm") + " - " +
           kMonths.at(static_cast<std::size_t>(f.month - 1)) + " " + std::to_string(f.day) + ", " +
           std::to_string(f.year);
}

Tresource_signout::Tresource_signout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resource_signout1"));
    caption_at("Book Resource", 10, 8, this, true);
    from_ = caption_at("From ", 20, 38, this);
    to_ = caption_at("To   ", 20, 58, this);
    // The minimum width leaves room for the longest period line before open sizes the labels to
    // their text.
    for (QLabel* l : {from_, to_})
        l->setMinimumWidth(300);

    auto* name_label = caption_at("Signout Under Name", 20, 88, this);
    caption_at("(eg. Bob Smith)", 150, 88, this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("signoutName"));
    name_->setGeometry(20, 106, 300, 22);
    name_label->setBuddy(name_);
    name_->setAccessibleName(QStringLiteral("Signout Under Name"));

    caption_at("Notes", 20, 138, this);
    caption_at("(eg. For meeting with client)", 150, 138, this);
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setGeometry(20, 156, 300, 90);
    notes_->setAccessibleName(QStringLiteral("Notes"));

    ok_ = captioned_button("   Ok  ", "ok", nullptr, this);
    ok_->setGeometry(140, 260, 85, 26);
    cancel_ = captioned_button("   Cancel  ", "cancel", nullptr, this);
    cancel_->setGeometry(235, 260, 85, 26);
    connect(ok_, &QPushButton::clicked, this, &Tresource_signout::accepted);
    connect(cancel_, &QPushButton::clicked, this, &Tresource_signout::cancelled);
}

void Tresource_signout::open(DateTime start, DateTime end, const std::string& signed_out_under,
                             const std::string& notes) {
    start_ = start;
    end_ = end;
    from_->setText(QStringLiteral("From ") + qt::to_qstring(period_line(start)));
    to_->setText(QStringLiteral("To   ") + qt::to_qstring(period_line(end)));
    for (QLabel* l : {from_, to_})
        l->adjustSize();
    name_->setText(qt::to_qstring(signed_out_under));
    notes_->setPlainText(text_to_memo(notes));
    // Focus goes to the name line, so typing starts there.
    name_->setFocus();
}

// Empties only the name and notes; the period and the From and To lines keep their last values
// until the next open.
void Tresource_signout::clear() {
    name_->clear();
    notes_->clear();
}

std::string Tresource_signout::signed_out_under() const {
    return qt::from_qstring(name_->text());
}
std::string Tresource_signout::notes() const {
    return memo_to_text(notes_->toPlainText());
}
QString Tresource_signout::from_text() const {
    return from_->text();
}
QString Tresource_signout::to_text() const {
    return to_->text();
}

} // namespace vv::console
