/*
 * Declares the Credits page widget, which paints its title and boxes pictures and the credit text.
 */
#pragma once
// The Credits page.
#include <QPixmap>
#include <QWidget>

namespace vv::console {

class Thelp_credits : public QWidget {
    Q_OBJECT
public:
    explicit Thelp_credits(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap title_, boxes_;
};

} // namespace vv::console
