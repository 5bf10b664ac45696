#pragma once
// The schedule settings screen: the eight switches of schedule_config.dat.
// Any change writes all eight keys at once.
#include <QWidget>
#include <array>

class QCheckBox;

namespace vv::console {

class Tschedule_config : public QWidget {
    Q_OBJECT
  public:
    explicit Tschedule_config(QWidget* parent = nullptr);

    // The boxes in the order their keys are written: Meeting, Party, Holiday,
    // PayDay, PRelease, Other, ShowPage, UserEdit.
    QCheckBox* box(int i) const { return boxes_.at(static_cast<std::size_t>(i)); }
    static constexpr int kBoxes = 8;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void load();
    void save();

    std::array<QCheckBox*, kBoxes> boxes_{};
    QWidget* box1_ = nullptr;
    QWidget* box2_ = nullptr;
    bool loading_ = false;
};

} // namespace vv::console
