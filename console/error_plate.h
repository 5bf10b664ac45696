#pragma once
// The note plate of the settings screens: a white box with a black frame, the
// information picture and a word-wrapped note in 8-point type.
#include <QWidget>
#include <string>

namespace vv::console {

class Terror_plate : public QWidget {
    Q_OBJECT
public:
    Terror_plate(const std::string& text, QWidget* parent);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QPixmap picture_;
};

} // namespace vv::console
