#pragma once
// The Credits page.
#include <QWidget>

namespace vv::console {

class Thelp_credits : public QWidget {
    Q_OBJECT
public:
    explicit Thelp_credits(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vv::console
