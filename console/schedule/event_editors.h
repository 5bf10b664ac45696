#pragma once
// The six event editors of the schedule screen (meeting, product release,
// staff party, other, payday, holiday). They share one shape, built from one
// table of titles and fields: a title, the date line "For March 7, 2003",
// the fields with their hints, and "Add" ("OK" when editing) and "Cancel".
// An editor builds the event text; the schedule screen stores it.
#include <QDate>
#include <QWidget>
#include <string>
#include <vector>

#include "schedule/schedule_data.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vv::console {

enum class FieldKind { line, lines, choice };

struct EditorField {
    const char* label;
    const char* key; // the event text's field
    FieldKind kind;
    const char* hint;
    std::vector<std::string> choices; // FieldKind::choice only
};

struct EditorShape {
    const char* type; // the event text's "type"
    const char* title;
    bool all_day; // the other editor: by the menu it was opened from
    std::vector<EditorField> fields;
};

// The six shapes, in the order of the panel area.
const std::vector<EditorShape>& editor_shapes();

class EventEditor : public QWidget {
    Q_OBJECT
  public:
    // `holidays`: the standard holidays offered by the holiday editor.
    EventEditor(const EditorShape& shape, std::vector<schedule::StandardHoliday> holidays,
                QWidget* parent = nullptr);

    const char* type() const { return shape_.type; }
    void open_for_add(QDate date, bool all_day);
    void open_for_edit(QDate date, const std::string& text);
    bool edit_mode() const { return edit_mode_; }
    bool all_day() const { return all_day_; }
    QDate date() const { return date_; }
    // "type" and the fields in order, as typed (several-line fields with CR LF).
    std::string event_text() const;
    void clear();

    QWidget* field(const char* key) const;
    QPushButton* add_button() const { return add_; }
    QPushButton* cancel_button() const { return cancel_; }
    QListWidget* standard_list() const { return standard_; }
    QString date_line() const;

  signals:
    void accepted(const std::string& text);
    void cancelled();

  private:
    void show_standard_holidays();
    void place_fields(int top);
    std::string value_of(int i) const;
    void set_value(int i, const std::string& value);

    EditorShape shape_;
    std::vector<schedule::StandardHoliday> holidays_;
    std::vector<schedule::StandardHoliday> shown_holidays_; // those of date_
    std::vector<QLabel*> labels_;
    std::vector<QWidget*> inputs_;
    QLabel* title_ = nullptr;
    QLabel* date_line_ = nullptr;
    QLabel* standard_plate_ = nullptr;
    QListWidget* standard_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QDate date_;
    bool edit_mode_ = false;
    bool all_day_ = true;
};

} // namespace vv::console
