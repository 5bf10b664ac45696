#pragma once
// A drop-down list whose entries are read again from the files each time it
// opens, so that it offers what the profiles hold now without reading the
// whole record file whenever its screen is shown. The text it shows is kept.
#include <QComboBox>
#include <functional>

namespace vv::console {

class Tfresh_list : public QComboBox {
public:
    Tfresh_list(std::function<void()> refill, QWidget* parent) : QComboBox(parent), refill_(std::move(refill)) {}

    void showPopup() override {
        refill_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> refill_;
};

} // namespace vv::console
