#pragma once
// The About page: a greeting and the three-step first-run guide.
#include <QPixmap>
#include <QWidget>
#include <array>

namespace vv::console {

class Thelp_about : public QWidget {
    Q_OBJECT
public:
    explicit Thelp_about(QWidget* parent = nullptr);
    // 0 no step, 1 configure the server, 2 choose the appearance, 3 start the server.
    int guide_step() const { return step_; }
    void set_guide_step(int step);
    // The clickable area over step n (1..3).
    QRect step_area(int step) const;

signals:
    // A step was clicked: the main window opens the "Vuriruri Server" group.
    void step_clicked(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int step_ = 0;
    QPixmap logo_, title_;
    std::array<QPixmap, 3> step_pictures_, arrows_;
};

} // namespace vv::console
