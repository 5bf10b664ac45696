#pragma once
// The directory's settings screen: which profile fields the site's profile
// page shows, whether the directory's tab appears, and which custom fields
// are public (directory_config.dat). Every click writes the whole set.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <string>

#include "directory/profile_database.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vv::console {

class Terror_plate;

class Tdirectory_config : public QWidget {
    Q_OBJECT
public:
    // The nineteen boxes of fixed keys, in the order they are written.
    static constexpr int kFixedBoxes = 19;

    explicit Tdirectory_config(QWidget* parent = nullptr);

    // Sets every box from the file (the custom box from the chosen name's key).
    void load_settings();
    // Writes the nineteen keys, the chosen custom name's key and ShowPage.
    void save_settings();

    QCheckBox* box(int i) const { return boxes_.at(static_cast<std::size_t>(i)); }
    // The box of a fixed key ("ReportTo"), or nullptr.
    QCheckBox* box_of(const std::string& key) const;
    QCheckBox* custom_box() const { return custom_box_; }
    QComboBox* custom_names() const { return custom_names_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The custom-name list from the profiles, keeping the current choice
    // (each time the list opens).
    void refill_custom_names();

    directory::DirectoryFiles files_;
    std::array<QCheckBox*, kFixedBoxes> boxes_{};
    QCheckBox* custom_box_ = nullptr;
    QComboBox* custom_names_ = nullptr;
    Terror_plate* plate_ = nullptr;
    QLabel* explanation_ = nullptr;
    QPixmap info_, banner_;
    bool loading_ = false;
};

} // namespace vv::console
