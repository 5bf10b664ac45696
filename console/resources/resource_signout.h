#pragma once
// The booking form: the period ("From " and "To   " lines), the name the
// resource is signed out under and notes; "   Ok  " hands them to the
// bookings screen, "   Cancel  " closes the form.
#include <QWidget>
#include <string>

#include "foundation/date_time.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vv::console {

// "9:05 am - July 4, 2003": hour 1 to 12, two-digit minutes, am or pm,
// month name, day and year.
std::string period_line(DateTime when);

class Tresource_signout : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_signout(QWidget* parent = nullptr);

    // Shows the period and the booking's fields (empty for a new booking).
    void open(DateTime start, DateTime end, const std::string& signed_out_under = {},
              const std::string& notes = {});
    void clear();

    DateTime start() const { return start_; }
    DateTime end() const { return end_; }
    // The fields as a booking stores them (cp1252, CR LF line breaks).
    std::string signed_out_under() const;
    std::string notes() const;

    QLineEdit* name_edit() const { return name_; }
    QPlainTextEdit* notes_memo() const { return notes_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QString from_text() const;
    QString to_text() const;

signals:
    void accepted();
    void cancelled();

private:
    DateTime start_, end_;
    QLabel* from_ = nullptr;
    QLabel* to_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vv::console
