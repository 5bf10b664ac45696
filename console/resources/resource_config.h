#pragma once
// The resource settings screen: the three switches of resource_config.dat,
// read when the screen is built and all three written on every click.
#include <QWidget>

class QCheckBox;

namespace vv::console {

class Tresource_config : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_config(QWidget* parent = nullptr);

    QCheckBox* show_check() const { return show_; }
    QCheckBox* view_check() const { return view_; }
    QCheckBox* make_check() const { return make_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void save();

    QCheckBox* show_ = nullptr;
    QCheckBox* view_ = nullptr; // kept, never shown
    QCheckBox* make_ = nullptr;
    QWidget* box_ = nullptr;
};

} // namespace vv::console
