#pragma once
// The picture field editor: shows a picture of a folder of the web root,
// loads a new one from the disk (copied in under the next free name), resets
// to the folder's placeholder "Default0.JPG" or cycles through its templates
// "Default<n>.JPG", with a "Scale" switch.
#include <QPixmap>
#include <functional>
#include <string>
#include <string_view>

#include "console/form_field.h"

class QLabel;
class QPushButton;
class QCheckBox;
class QFrame;

namespace vv::console {

// `folder` plus `prefix` plus N (no extension), N the smallest number for
// which neither prefix N ".GIF" nor prefix N ".JPG" exists in the folder.
std::string next_picture_name(const std::string& folder, const std::string& prefix);

class Tform_image : public Tform_field {
    Q_OBJECT
public:
    // `folder` is a system path ending in a backslash.
    Tform_image(std::string folder, std::string prefix, QWidget* parent = nullptr);

    // How a loaded picture is stored: given the chosen file's name and its
    // bytes, writes them under a new name and returns that path. By default
    // the folder's next free prefix N name; an owner whose names are shared
    // with other writers gives one that names and writes under their lock.
    using Store = std::function<std::string(std::string_view source_name, std::string_view bytes)>;
    void set_store(Store store) { store_ = std::move(store); }

    // The shown picture's file (system path); empty when none.
    const std::string& file() const { return file_; }
    // Shows `file` scaled to fit; a missing or unreadable picture leaves the
    // picture empty but keeps the name.
    void set_file(const std::string& file);
    bool scale() const;
    void set_scale(bool on);
    int template_counter() const { return counter_; }

    // The actions of the buttons.
    void load_from(const QString& native_source); // what "Load ..." does with a chosen file
    void reset();
    void next_template();

    QPushButton* load_button() const { return load_; }
    QPushButton* reset_button() const { return reset_; }
    QPushButton* template_button() const { return template_; }
    QCheckBox* scale_check() const { return scale_; }
    bool picture_shown() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void place(int W) override;

private:
    void show_picture(const std::string& file, bool scaled);

    std::string folder_, prefix_;
    std::string file_;
    Store store_;
    int counter_ = 0;
    QLabel* picture_ = nullptr;
    QFrame* frame_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* template_ = nullptr;
    QCheckBox* scale_ = nullptr;
};

} // namespace vv::console
