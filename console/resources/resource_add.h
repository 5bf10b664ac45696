#pragma once
// The resource form (add or edit): type with its pictures and proposed name,
// name, console and web picture ("Load ..." and "Reset to no icon") and
// description. "Add" / "Ok" saves the record through the resource store.
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vv::console {

// prefix + n for the lowest n from 1 upward that no name in `names` equals
// when letter case is ignored.
std::string proposed_name(const std::string& prefix, const std::vector<std::string>& names);

class Tresource_add : public QWidget {
    Q_OBJECT
public:
    explicit Tresource_add(QWidget* parent = nullptr);

    // Add mode: an empty form. Edit mode: the stored record of `name`;
    // false (and a message) when there is none.
    void open_add();
    bool open_edit(const std::string& name);
    bool editing() const { return editing_; }

    // Takes the picture file (a native path) in as the resource's pictures,
    // as "Load ..." does after its file dialog.
    void load_picture_file(const QString& native_path);
    const std::string& console_picture() const { return console_picture_; }
    const std::string& web_picture() const { return web_picture_; }

    QLabel* title() const { return title_; }
    QComboBox* type_combo() const { return type_; }
    QLineEdit* name_edit() const { return name_; }
    QPlainTextEdit* description_memo() const { return description_; }
    QLabel* preview() const { return preview_; }
    QPushButton* load_button() const { return load_; }
    QPushButton* reset_button() const { return reset_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* cancel_button() const { return cancel_; }

signals:
    // The record was written ("Add" / "Ok"), or the form was left.
    void saved();
    void cancelled();

private:
    void type_chosen(int index);
    void set_pictures(const std::string& console_picture, const std::string& web_picture);
    void save();

    bool editing_ = false;
    std::string console_picture_, web_picture_;
    QLabel* title_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vv::console
