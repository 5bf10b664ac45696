#pragma once
// The web-colour dialog: the 216 web-safe colours and the sixteen named
// colours as swatches, a preview, and a "#RRGGBB" field for any other colour.
#include <QColor>
#include <QDialog>

class QLineEdit;
class QLabel;

namespace vv::qt {

class WebColourDialog : public QDialog {
    Q_OBJECT
public:
    explicit WebColourDialog(const QColor& initial, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void set_colour(const QColor& colour);

private:
    QColor colour_;
    QLineEdit* hex_ = nullptr;
    QLabel* preview_ = nullptr;
};

} // namespace vv::qt
