#pragma once
// The filter panel of the directory search: eight boxes, the skill and
// custom-name lists (read from the files each time they open, keeping the
// text they show), "Search" and "Clear". It builds the criteria record the
// profile database's search rule reads.
#include <QWidget>
#include <array>

#include "directory/profile_database.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vv::console {

class Tsearch_header : public QWidget {
    Q_OBJECT
public:
    // The custom-name list's text that means "no custom-field filter".
    static constexpr const char* kNoCustomName = "User Defined";
    static constexpr int kHeight = 200;

    explicit Tsearch_header(const directory::DirectoryFiles& files, QWidget* parent = nullptr);

    // The criteria record of the boxes as they are.
    directory::Profile criteria() const;
    // Empties the boxes and the skill text; the custom-name list reads "User Defined".
    void clear_boxes();

    // 0 first name, 1 last name, 2 company, 3 position, 4 city, 5 state,
    // 6 country, 7 custom value.
    QLineEdit* box(int i) const { return boxes_.at(static_cast<std::size_t>(i)); }
    QComboBox* skill_list() const { return skills_; }
    QComboBox* custom_name_list() const { return custom_names_; }
    QPushButton* search_button() const { return search_; }
    QPushButton* clear_button() const { return clear_; }

signals:
    void search_clicked();
    void clear_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    directory::DirectoryFiles files_;
    std::array<QLineEdit*, 8> boxes_{};
    QComboBox* skills_ = nullptr;
    QComboBox* custom_names_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace vv::console
