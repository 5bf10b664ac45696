#pragma once
// The small field editors the profile editor is built from: a one-line text,
// a pick-or-type list, a multi-line text, a date, a phone number and a custom
// name/value pair. Each has the shared look of Tform_field (caption at the
// left, boxes and the red clear button against the right edge). Texts cross
// as cp1252 bytes.
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>

#include "console/form_field.h"
#include "directory/profile_database.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vv::console {

// A one-line text box.
class Tform_string : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_string(QWidget* parent = nullptr);
    // Most characters accepted (0: no limit) and the visible width in
    // characters: the box is that many times 6.5 pixels (halves to even) plus 5.
    void set_limits(int xMaxLength, int xMaxActLength);
    std::string text() const;
    void set_text(const std::string& text);
    QLineEdit* box() const { return box_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;

  private:
    QLineEdit* box_;
    QPushButton* clear_;
};

// A list to pick from that also takes typed text; the owner sets its width.
class Tform_combo : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_combo(QWidget* parent = nullptr);
    void set_box_width(int width);
    // Fills the list when it is empty.
    void set_items(const QStringList& items);
    std::string text() const;
    void set_text(const std::string& text);
    QComboBox* box() const { return box_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;

  private:
    QComboBox* box_;
    QPushButton* clear_;
};

// A multi-line text 300 pixels wide with a vertical scroll bar; lines are
// separated by CR LF in its text.
class Tform_memo : public Tform_field {
    Q_OBJECT
  public:
    Tform_memo(int xHeight, QWidget* parent = nullptr);
    // Most characters accepted (0: no limit); longer text is cut as it is typed.
    void set_max_length(int xMaxLength);
    std::string text() const;
    void set_text(const std::string& text);
    QPlainTextEdit* box() const { return box_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;

  private:
    QPlainTextEdit* box_;
    QPushButton* clear_;
    int max_length_ = 0;
};

// Day, month and year of a date as the record keeps them.
struct DateNumbers {
    std::int32_t day = 0, month = 0, year = 0;
    bool operator==(const DateNumbers&) const = default;
};

// A date in three boxes that take typed text: month ("January" to
// "December"), day ("1" to "31"), year ("2003" down to "1903").
class Tform_date : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_date(QWidget* parent = nullptr);
    // The day and the year read as whole numbers and the month as its place
    // in the month list (-1 when it is no month). When a number cannot be
    // read the conversion stops there and the rest stay 0.
    DateNumbers value() const;
    // The day and year as numbers, the month as its name ("????" outside 0 to 11).
    void set_value(const DateNumbers& date);
    void clear();
    QComboBox* month_box() const { return month_; }
    QComboBox* day_box() const { return day_; }
    QComboBox* year_box() const { return year_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;

  private:
    QComboBox* month_;
    QComboBox* day_;
    QComboBox* year_;
    QPushButton* clear_;
};

// A phone number: the five parts of a phone block. With a format set (1 to
// 5) only the free-form number (part 5) is shown; the hidden parts still
// carry their texts through loading and saving.
class Tform_telephone : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_telephone(QWidget* parent = nullptr);
    // Takes effect only while no format is set.
    void set_xType(int type);
    int xType() const { return type_; }
    // Format code 5 and the five parts.
    directory::Phone value() const;
    void set_value(const directory::Phone& phone);
    void clear();
    QLineEdit* part(int i) const { return parts_.at(static_cast<std::size_t>(i)); } // 0 is part 1
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;
    // The "(", ") -", " -" and "x" between the parts, when they are shown.
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QLineEdit*, 5> parts_{};
    QPushButton* clear_;
    QPushButton* format_;
    int type_ = 0;
};

// A custom field: a name box and a value box of at most 30 characters.
class Tform_custom : public Tform_field {
    Q_OBJECT
  public:
    explicit Tform_custom(QWidget* parent = nullptr);
    // Most characters of the name (0: no limit).
    void set_max_length(int xMaxLength);
    void set_hints(const QString& name_hint, const QString& value_hint);
    std::string name() const;
    std::string value() const;
    void set_pair(const std::string& name, const std::string& value);
    QLineEdit* name_box() const { return name_; }
    QLineEdit* value_box() const { return value_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void place(int W) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLineEdit* name_;
    QLineEdit* value_;
    QPushButton* clear_;
};

} // namespace vv::console
