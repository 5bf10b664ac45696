#pragma once
// The three editor panels of the tree screen: folder (Tonline_directory), link
// (Tonline_link) and file (Tonline_file). Each edits one node, in add mode
// (the new node goes below the node it was opened at) or in modify mode; it
// keeps that node's absolute index and its text as shown, so that the screen
// can check the node is still the one in the file before it changes it.
// A panel builds the node text from its fields; the tree screen stores it.
#include <QWidget>
#include <cstddef>
#include <functional>
#include <string>

#include "console/online/file_choice.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vv::console {

// A button with its hint, read by its caption without the padding blanks.
QPushButton *online_button(const char *object_name, const char *caption, const char *hint, QWidget *parent);

enum class PanelMode { Add, Modify };

// The shape the panels share: the heading, the fields of the kind, and the
// buttons to store, cancel and (when modifying) delete.
class Tonline_panel : public QWidget {
    Q_OBJECT
  public:
    struct Texts {
        const char *add_heading;
        const char *modify_heading;
        const char *add_button;
        const char *delete_button;
        const char *delete_hint;
    };

    // Opens the panel emptied, to add a node at node `at` (text `at_text`).
    void open_add(std::size_t at, const std::string &at_text);
    // Opens the panel filled from node `node`, whose text is `text`.
    void open_modify(std::size_t node, const std::string &text);

    PanelMode mode() const { return mode_; }
    std::size_t node() const { return node_; }
    const std::string &node_text() const { return node_text_; }
    // The node text from the fields; empty after the alert of a refused field.
    virtual std::string built_text() = 0;

    QPushButton *store_button() const { return store_; }
    QPushButton *cancel_button() const { return cancel_; }
    QPushButton *delete_button() const { return delete_; }
    QLabel *heading() const { return heading_; }

  signals:
    void store_clicked();
    void cancel_clicked();
    void delete_clicked();

  protected:
    Tonline_panel(const Texts &texts, QWidget *parent);
    // The grid of the kind's fields, between the heading and the buttons.
    QGridLayout *fields_grid();
    virtual void clear_fields() = 0;
    virtual void fill_fields(const std::string &text) = 0;

  private:
    Texts texts_;
    PanelMode mode_ = PanelMode::Add;
    std::size_t node_ = 0;
    std::string node_text_;
    QLabel *heading_ = nullptr;
    QPushButton *store_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *delete_ = nullptr;
};

class Tonline_directory : public Tonline_panel {
    Q_OBJECT
  public:
    explicit Tonline_directory(QWidget *parent = nullptr);
    std::string built_text() override;

    QLineEdit *name_edit() const { return name_; }
    QCheckBox *hidden_check() const { return hidden_; }

  protected:
    void clear_fields() override;
    void fill_fields(const std::string &text) override;

  private:
    QLineEdit *name_ = nullptr;
    QCheckBox *hidden_ = nullptr;
};

// Links and files both carry an icon (console bitmap and web icon name) and
// notes; the icon is loaded from a picture or reset to none.
class Tonline_item_panel : public Tonline_panel {
    Q_OBJECT
  public:
    void set_file_chooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    const std::string &icon() const { return icon_; }
    const std::string &filenamegif() const { return filenamegif_; }
    QPlainTextEdit *notes_edit() const { return notes_; }
    QLabel *icon_picture() const { return picture_; }
    QPushButton *icon_load_button() const { return load_icon_; }
    QPushButton *icon_reset_button() const { return reset_icon_; }

  protected:
    // `prefix` names the icons made here ("online", "urlicon").
    Tonline_item_panel(const Texts &texts, std::string prefix, QWidget *parent);
    // The icon and notes rows, for the kind's fields to add to its layout.
    QWidget *icon_row();
    QPlainTextEdit *make_notes();
    void set_icon(std::string icon, std::string filenamegif);
    QString choose(const std::string &filter);
    std::string notes() const;
    void clear_icon_and_notes(std::string icon, std::string filenamegif);
    void fill_icon_and_notes(const std::string &text);

  private:
    void load_icon();

    std::string prefix_;
    std::string icon_, filenamegif_;
    FileChooser chooser_ = choose_file;
    QLabel *picture_ = nullptr;
    QPushButton *load_icon_ = nullptr;
    QPushButton *reset_icon_ = nullptr;
    QPlainTextEdit *notes_ = nullptr;
};

class Tonline_link : public Tonline_item_panel {
    Q_OBJECT
  public:
    explicit Tonline_link(QWidget *parent = nullptr);
    std::string built_text() override;

    QLineEdit *name_edit() const { return name_; }
    QLineEdit *url_edit() const { return url_; }
    QPushButton *view_button() const { return view_; }
    // What "View ..." does with an address; the desktop's browser by default.
    void set_url_opener(std::function<void(const QString &)> opener) { opener_ = std::move(opener); }

  protected:
    void clear_fields() override;
    void fill_fields(const std::string &text) override;

  private:
    QLineEdit *name_ = nullptr;
    QLineEdit *url_ = nullptr;
    QPushButton *view_ = nullptr;
    std::function<void(const QString &)> opener_;
};

class Tonline_file : public Tonline_item_panel {
    Q_OBJECT
  public:
    explicit Tonline_file(QWidget *parent = nullptr);
    std::string built_text() override;

    QLineEdit *name_edit() const { return name_; }
    QPushButton *file_load_button() const { return load_file_; }
    QLabel *file_name_line() const { return file_name_; }
    QLabel *file_size_line() const { return file_size_; }
    const std::string &stored_path() const { return filename_; }
    const std::string &chosen_name() const { return ofilename_; }

  protected:
    void clear_fields() override;
    void fill_fields(const std::string &text) override;

  private:
    void load_file();
    void show_file();

    std::string filename_, ofilename_, fsize_;
    QLineEdit *name_ = nullptr;
    QPushButton *load_file_ = nullptr;
    QLabel *file_name_ = nullptr;
    QLabel *file_size_ = nullptr;
    QWidget *copy_note_ = nullptr;
};

} // namespace vv::console
