#pragma once
// The splash window: a borderless 455 x 270 window with the product picture,
// hidden again at the fifth tick of a one-second timer, or at once when a
// dialog (a message window, say) opens, so that it never covers one.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace vv::console {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    // Shows the splash and starts its timer; `main_window` is kept behind it.
    void start(QWidget* main_window);
    int ticks() const { return ticks_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step_aside();

    QTimer timer_;
    int ticks_ = 0;
    QWidget* main_ = nullptr;
    QPixmap picture_;
};

} // namespace vv::console
