#pragma once
// Colour chooser: a square filled with the chosen colour and, in its full
// form, a "Change ..." button; either opens the web-colour dialog. The square
// is a button too, so keyboard and screen reader reach it; its owner names it.
#include <QWidget>

#include "foundation/tesmon_standard_functions.h"

class QPushButton;
class QToolButton;

namespace vv::console {

QColor to_qcolor(Colour c);
Colour from_qcolor(const QColor& c);

class Ttesmon_webcolorselect : public QWidget {
    Q_OBJECT
public:
    // `square` is the square's side; the "Change ..." button only comes with
    // the full form.
    explicit Ttesmon_webcolorselect(QWidget* parent = nullptr, int square = 30, bool with_button = true);

    Colour colour() const { return colour_; }
    void set_colour(Colour c); // no notification
    // Opens the dialog; on OK takes its colour and notifies.
    void choose();
    QToolButton* square() const { return square_button_; }

signals:
    void colour_chosen(vv::Colour colour);

private:
    Colour colour_ = 0;
    int square_;
    QToolButton* square_button_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace vv::console
