#pragma once
// The skills editor: the employee's skill list and the company's skill file
// Skills.dat in three views shown one at a time: 1 the employee's skills,
// 2 the company's skills, 3 the form that creates or edits a company skill.
// The skill file is read and changed only through directory/profile_database.
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "console/form_field.h"
#include "directory/profile_database.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vv::console {

class Tform_skills : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_skills(directory::DirectoryFiles files, QWidget* parent = nullptr);

    // The employee's skills, in list order.
    std::vector<std::string> assigned() const;
    void set_assigned(const std::vector<std::string>& skills);
    // 1, 2 or 3.
    int view() const { return view_; }
    void show_view(int view);

    QListWidget* assigned_list() const { return assigned_; }
    QListWidget* available_list() const { return available_; }
    QPushButton* button(const QString& accessible_name) const;
    QLineEdit* name_box() const { return name_; }
    QPlainTextEdit* comments_box() const { return comments_; }
    QLabel* mode_label() const { return mode_; }

  protected:
    void place(int W) override;

  private:
    QPushButton* push(const char* caption, int width, const char* hint, int view);
    void fill_available();
    void enable_selection_buttons(bool on);
    void open_form(bool edit);
    void store();
    void remove_existing();

    directory::DirectoryFiles files_;
    int view_ = 1;
    std::array<std::vector<QWidget*>, 3> views_;
    QListWidget* assigned_;
    QListWidget* available_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* create_;
    QPushButton* remove_existing_;
    QPushButton* edit_;
    QPushButton* to_employee_;
    QPushButton* cancel2_;
    QPushButton* ok_;
    QPushButton* cancel3_;
    QLabel* existing_label_;
    QLabel* mode_;
    QLabel* name_label_;
    QLabel* comments_label_;
    QLineEdit* name_;
    QPlainTextEdit* comments_;
    std::array<QWidget*, 2> bars_{};
};

} // namespace vv::console
