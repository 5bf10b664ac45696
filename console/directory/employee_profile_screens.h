#pragma once
// The two screens that hold the profile editor: "AddProfile" creates a
// profile, "EditProfile" changes or copies the one opened from the search.
// They share their frame (the editor under the screen's picture, the buttons
// at the bottom right, a legend of the dot buttons) and differ in buttons.
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "directory/profile_database.h"

class QPushButton;
class QScrollArea;

namespace vv::console {

class Temployee_profile;

class Tprofile_screen : public QWidget {
    Q_OBJECT
  public:
    Temployee_profile* profile() const { return profile_; }
    const directory::DirectoryFiles& files() const { return files_; }
    QPushButton* button(const QString& caption) const;

  protected:
    Tprofile_screen(directory::DirectoryFiles files, const char* picture, QWidget* parent);
    // A button at the bottom, `right` pixels from the right edge to its left side.
    QPushButton* add_button(const char* caption, const char* hint, const char* icon, int right);
    // The record from the boxes when it has a first and a last name;
    // otherwise says so and gives false.
    bool checked_record(directory::Profile& profile);
    // Runs a write of the record file; a failure is shown and gives false.
    template <class Write> bool saved(Write write);
    void say_added(const directory::Profile& profile);
    // The scroll box the screen sits in, when it sits in one.
    QScrollArea* scroll_area() const;
    void scroll_to_top();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    directory::DirectoryFiles files_;
    Temployee_profile* profile_;
    QPixmap picture_, red_, blue_;
    std::vector<std::pair<QPushButton*, int>> buttons_;
};

class Tadd_employee_profile : public Tprofile_screen {
    Q_OBJECT
  public:
    explicit Tadd_employee_profile(
        directory::DirectoryFiles files = directory::DirectoryFiles::at(Base::Console),
        QWidget* parent = nullptr);
    void ok();
    void clear_all();
};

class Tedit_employee_profile : public Tprofile_screen {
    Q_OBJECT
  public:
    explicit Tedit_employee_profile(
        directory::DirectoryFiles files = directory::DirectoryFiles::at(Base::Console),
        QWidget* parent = nullptr);
    // Keeps the index and the record's bytes, and shows the record.
    void load(std::int64_t index);
    std::int64_t index() const { return index_; }

    void ok();
    void add_as_new();
    void cancel();

  signals:
    // Back to the search; `refresh` repeats the search's current page.
    void back_to_search(bool refresh);

  private:
    std::int64_t index_ = -1;
    std::string loaded_; // the record as it was read
};

} // namespace vv::console
