#pragma once
// The profile editor: one field editor for each field of the profile record,
// top to bottom, in alternating colours, built from one table (caption, kind
// of editor, limits, hint and the record field it edits). It turns its boxes
// into a profile record and a record back into its boxes.
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "directory/profile_database.h"

namespace vv::console {

class Tform_field;
class Tform_string;
class Tform_combo;
class Tform_memo;
class Tform_date;
class Tform_telephone;
class Tform_custom;
class Tform_skills;
class Tform_image;

class Temployee_profile : public QWidget {
    Q_OBJECT
  public:
    explicit Temployee_profile(directory::DirectoryFiles files, QWidget* parent = nullptr);

    QColor xBackcolor = QColor(0x80, 0x80, 0x80);
    QColor xTextcolor = Qt::white;

    // Empties every box, the skill list (showing its first view) and the
    // photograph (its reset action, "Scale" unchecked).
    void clear();
    // The record from the boxes (texts are cut to their fields when encoded);
    // also returns the skills editor to its first view.
    directory::Profile to_record();
    // clear, then every box from the record.
    void from_record(const directory::Profile& profile);

    // The editors in their order (35).
    const std::vector<Tform_field*>& editors() const { return editors_; }
    // The editor whose caption is `caption`; nullptr for none.
    Tform_field* editor(const QString& caption) const;
    Tform_date* date() const { return date_; }
    Tform_image* photograph() const { return photo_; }
    Tform_skills* skills() const { return skills_; }
    Tform_custom* custom(int i) const { return customs_.at(static_cast<std::size_t>(i - 1)); } // i = 1..10

  private:
    std::vector<Tform_field*> editors_;
    Tform_date* date_ = nullptr;
    Tform_image* photo_ = nullptr;
    Tform_skills* skills_ = nullptr;
    std::vector<Tform_custom*> customs_;
};

} // namespace vv::console
