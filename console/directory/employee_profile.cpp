/*
 * Builds the profile editor from one static table of rows, making one field editor per row in
 * table order, and converts between those editors and a directory::Profile record. The
 * constructor, clear, to_record and from_record all walk rows() by index and pair row i with
 * editors_[i], so the table order and the editors_ order must stay the same. Each switch casts the
 * editor to the class the constructor made for that kind. String, list and memo rows reach their
 * record field through one member pointer and phone rows through another. The one date, photo and
 * skills editor each also has its own member, and custom rows index customs_ by their pair number.
 */
#include "console/directory/employee_profile.h"

#include <QVBoxLayout>
#include <string>

#include "console/directory/form_skills.h"
#include "console/directory/profile_field_editors.h"
#include "console/form_image.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::console {
namespace {

using directory::Phone;
using directory::Profile;

// Chooses the editor class built for a row. All four switches in this file cast editors_[i] to the
// class that matches the kind, so a new kind needs a case in each of them.
enum class Kind { String, Combo, Memo, Date, Photo, Phone, Skills, Custom };

// One editor of the profile editor. `a` and `b` are the limits: for a string
// the most characters and the width in characters; for a memo the most
// characters and the height; for a list the box width.
struct Row {
    Kind kind;
    std::string caption;
    int a = 0, b = 0;
    const char* hint = "";
    // Member pointers into Profile: the switches use p.*text for string, list and memo rows and
    // p.*phone for phone rows, so the kind decides which one must be set while the other stays
    // nullptr.
    std::string Profile::*text = nullptr; // string, list, memo
    Phone Profile::*phone = nullptr;      // phone
    QStringList items{};                  // list
    // Index into customs_ and into the record's custom_names and custom_values arrays; the loop at
    // the end of the table sets it.
    int custom = 0;                       // custom pair 0..9
};

// Shared by the City, State / Province, Country and Zip Code rows, so all four show the same hint.
const char* const kAddressHint = "Enter employees home address information";

// The editors top to bottom; their colours alternate from gray.
const std::vector<Row>& rows() {
    // Built once, on the first call, by an immediately invoked lambda. Every call then returns the
    // same vector, so the constructor and the three record loops see one row order.
    static const std::vector<Row> table = [] {
        std::vector<Row> t = {
            {Kind::String, "First Name", 25, 25, "Enter employees first name", &Profile::first_name},
            {Kind::String, "Middle Name / Initial", 25, 25, "Enter employees middle name or initial",
             &Profile::middle_name},
            {Kind::String, "Last Name", 50, 25, "Enter employees last name", &Profile::last_name},
            {Kind::Combo,
             "Title",
             70,
             0,
             "Select the appropriate salutation",
             &Profile::title,
             nullptr,
             {"Mr", "Mrs", "Ms", "Dr", "Pastor", "Prof", "Prof Dr", "Count", "Esq", "Knight", "Ing"}},
            {Kind::Combo,
             "Sex",
             70,
             0,
             "Select the appropriate gender",
             &Profile::sex,
             nullptr,
             {"Male", "Female"}},
            {Kind::Date, "Date of Birth", 0, 0, "Enter employees date of birth"},
            {Kind::Photo, "Photograph"},
            {Kind::String, "Company", 50, 25, "Enter employees company", &Profile::company},
            {Kind::String, "Position", 50, 25, "Enter employees position within the company, eg. VP Sales",
             &Profile::position},
            {Kind::Memo, "Job Description", 400, 100, "Enter employees job description",
             &Profile::job_description},
            {Kind::String, "Reports To", 75, 25, "Enter the employees supervisor eg. John Doe",
             &Profile::reports_to},
            {Kind::Memo, "Address", 150, 50, "Enter employees home address", &Profile::address},
            {Kind::String, "City", 30, 30, kAddressHint, &Profile::city},
            {Kind::String, "State / Province", 30, 30, kAddressHint, &Profile::state},
            {Kind::String, "Country", 30, 30, kAddressHint, &Profile::country},
            {Kind::String, "Zip Code", 10, 10, kAddressHint, &Profile::zip_code},
            {Kind::Phone, "Home Phone Number", 0, 0, "Enter employees home phone number", nullptr,
             &Profile::home_phone},
            {Kind::Phone, "Work Phone Number", 0, 0, "Enter employees work phone number", nullptr,
             &Profile::work_phone},
            {Kind::Phone, "Cell Phone Number", 0, 0, "Enter employees cell phone number", nullptr,
             &Profile::cell_phone},
            {Kind::Phone, "Fax Number", 0, 0, "Enter employees fax number", nullptr, &Profile::fax},
            {Kind::Skills, "Skills"},
            {Kind::String, "Email", 100, 30, "Enter employees email address", &Profile::email},
            {Kind::String, "Web Site", 100, 30, "Enter employees website", &Profile::web_site},
            {Kind::String, "ICQ Number", 20, 20, "Enter employees ICQ number", &Profile::icq},
            {Kind::String, "MSN Messenger Email", 100, 30,
             "Enter employees MSN Messenger Email eg. someone@hotmail.com", &Profile::messenger},
        };
        // Appends one Custom row per custom pair after the fixed rows. For example, i = 0 gives
        // the caption "Custom Field 1" with custom 0, which is customs_[0] and custom_names[0].
        for (int i = 0; i < directory::kCustomFields; ++i) {
            Row r{Kind::Custom, "Custom Field " + std::to_string(i + 1)};
            r.custom = i;
            t.push_back(r);
        }
        return t;
    }();
    return table;
}

// Hints for the name box and the value box of every custom editor.
const QString kCustomNameHint = QStringLiteral("Enter a name for the new custom field (eg. Favorite Color)");
const QString kCustomValueHint = QStringLiteral("Enter a value for the new custom field (eg. Blue)");

} // namespace

// Makes one editor per row in table order and stacks them in a column with no spacing. The photo
// and skills editors also receive files, and the photo's store callback captures its own copy.
Temployee_profile::Temployee_profile(directory::DirectoryFiles files, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("employee_profile1"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    // Starts at 10 for the column's top and bottom margins of 5 each, then adds each editor's
    // height. With spacing 0, the fixed height then fits every row exactly.
    int height = 10;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& r = rows()[i];
        Tform_field* e = nullptr;
        switch (r.kind) {
        case Kind::String: {
            auto* s = new Tform_string;
            // For a string row, a is the most characters and b the width in characters. For
            // example, Last Name allows 50 characters in a box 25 characters wide.
            s->set_limits(r.a, r.b);
            e = s;
            break;
        }
        case Kind::Combo: {
            auto* c = new Tform_combo;
            c->set_box_width(r.a);
            c->set_items(r.items);
            e = c;
            break;
        }
        case Kind::Memo: {
            // For a memo, b goes to the constructor as the height and a becomes the longest text.
            // For example, Job Description allows 400 characters at height 100.
            auto* m = new Tform_memo(r.b);
            m->set_max_length(r.a);
            e = m;
            break;
        }
        case Kind::Date:
            e = date_ = new Tform_date;
            break;
        case Kind::Photo:
            e = photo_ = new Tform_image(files.photos, "User");
            // The callback holds files by value, so it still works after the constructor returns.
            // It passes the chosen name and bytes to directory::import_photo and returns that
            // call's result.
            photo_->set_store([files](std::string_view name, std::string_view bytes) {
                return directory::import_photo(files, name, bytes);
            });
            break;
        case Kind::Phone: {
            auto* t = new Tform_telephone;
            t->set_xType(1);
            e = t;
            break;
        }
        case Kind::Skills:
            e = skills_ = new Tform_skills(files);
            break;
        case Kind::Custom: {
            auto* c = new Tform_custom;
            c->set_max_length(0);
            c->set_hints(kCustomNameHint, kCustomValueHint);
            customs_.push_back(c);
            e = c;
            break;
        }
        }
        // The caption also becomes the object name, and it is what editor() matches. If two rows
        // shared a caption, editor() would only ever find the first.
        e->setObjectName(QString::fromStdString(r.caption));
        e->set_caption(QString::fromStdString(r.caption));
        // Rows with no hint keep the empty default and skip set_hint; these are the photo, skills
        // and custom rows.
        if (*r.hint)
            e->set_hint(QString::fromLatin1(r.hint));
        // Even rows take the widget's own gray and white colours, and odd rows take the palette's
        // button colour with black text. For example, First Name (row 0) is gray and Middle Name
        // (row 1) is not.
        const bool gray = i % 2 == 0;
        e->xBackcolor = gray ? xBackcolor : palette().color(QPalette::Button);
        e->xTextcolor = gray ? xTextcolor : QColor(Qt::black);
        column->addWidget(e);
        editors_.push_back(e);
        height += e->height();
    }
    setFixedHeight(height);
}

// Linear search over editors_ for the caption set in the constructor; the first match wins.
Tform_field* Temployee_profile::editor(const QString& caption) const {
    for (Tform_field* e : editors_)
        if (e->xCaption() == caption)
            return e;
    return nullptr;
}

// Walks rows() and editors_ together; the shared index is what makes each static_cast land on the
// right editor class.
void Temployee_profile::clear() {
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& r = rows()[i];
        Tform_field* e = editors_[i];
        switch (r.kind) {
        case Kind::String:
            static_cast<Tform_string*>(e)->set_text("");
            break;
        case Kind::Combo:
            static_cast<Tform_combo*>(e)->set_text("");
            break;
        case Kind::Memo:
            static_cast<Tform_memo*>(e)->set_text("");
            break;
        case Kind::Date:
            date_->clear();
            break;
        case Kind::Photo:
            // The photo is cleared by emptying its file, then running its reset, then turning
            // scaling off.
            photo_->set_file("");
            photo_->reset();
            photo_->set_scale(false);
            break;
        case Kind::Phone:
            static_cast<Tform_telephone*>(e)->clear();
            break;
        case Kind::Skills:
            // Empties the assigned skills and returns the skills editor to view 1, its list of the
            // employee's skills.
            skills_->set_assigned({});
            skills_->show_view(1);
            break;
        case Kind::Custom:
            static_cast<Tform_custom*>(e)->set_pair("", "");
            break;
        }
    }
}

// Fills a default-constructed Profile field by field from the editors. Any field that no row
// writes keeps its default value.
directory::Profile Temployee_profile::to_record() {
    Profile p;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& r = rows()[i];
        Tform_field* e = editors_[i];
        switch (r.kind) {
        case Kind::String:
            p.*r.text = static_cast<Tform_string*>(e)->text();
            break;
        case Kind::Combo:
            p.*r.text = static_cast<Tform_combo*>(e)->text();
            break;
        case Kind::Memo:
            p.*r.text = static_cast<Tform_memo*>(e)->text();
            break;
        case Kind::Date: {
            const DateNumbers d = date_->value();
            p.birth_day = d.day;
            p.birth_month = d.month;
            p.birth_year = d.year;
            break;
        }
        case Kind::Photo:
            p.photograph = photo_->file();
            p.scale_photograph = photo_->scale();
            break;
        case Kind::Phone:
            p.*r.phone = static_cast<Tform_telephone*>(e)->value();
            break;
        case Kind::Skills:
            // The assigned skill names are passed with the record to directory::set_skills.
            // Reading the skills also returns the skills editor to view 1.
            directory::set_skills(p, skills_->assigned());
            skills_->show_view(1);
            break;
        case Kind::Custom:
            p.custom_names[static_cast<std::size_t>(r.custom)] =
                customs_[static_cast<std::size_t>(r.custom)]->name();
            p.custom_values[static_cast<std::size_t>(r.custom)] =
                customs_[static_cast<std::size_t>(r.custom)]->value();
            break;
        }
    }
    // The web site goes through ensure_http only after all rows are read, so the returned record
    // may differ from what the box shows.
    p.web_site = ensure_http(p.web_site);
    return p;
}

// Runs clear first, so the photo's reset and the skill editor's return to view 1 happen before the
// record's values are set.
void Temployee_profile::from_record(const directory::Profile& p) {
    clear();
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& r = rows()[i];
        Tform_field* e = editors_[i];
        switch (r.kind) {
        case Kind::String:
            static_cast<Tform_string*>(e)->set_text(p.*r.text);
            break;
        case Kind::Combo:
            static_cast<Tform_combo*>(e)->set_text(p.*r.text);
            break;
        case Kind::Memo:
            static_cast<Tform_memo*>(e)->set_text(p.*r.text);
            break;
        case Kind::Date:
            date_->set_value({p.birth_day, p.birth_month, p.birth_year});
            break;
        case Kind::Photo:
            photo_->set_file(p.photograph);
            photo_->set_scale(p.scale_photograph);
            break;
        case Kind::Phone:
            static_cast<Tform_telephone*>(e)->set_value(p.*r.phone);
            break;
        case Kind::Skills: {
            std::vector<std::string> skills;
            // Reads skill slots until kMaxSkills slots or the first slot equal to kEndList, and
            // skips slots that are empty or a single space. For example, the slots "Welding", " ",
            // "Sales", kEndList give the list Welding, Sales.
            for (int k = 0; k < directory::kMaxSkills && p.skill_slots[k] != directory::kEndList; ++k)
                if (!p.skill_slots[k].empty() && p.skill_slots[k] != " ")
                    skills.push_back(p.skill_slots[k]);
            skills_->set_assigned(skills);
            break;
        }
        case Kind::Custom:
            // Pair r.custom fills customs_[r.custom] with the record's name and value at the same
            // index.
            customs_[static_cast<std::size_t>(r.custom)]->set_pair(
                p.custom_names[static_cast<std::size_t>(r.custom)],
                p.custom_values[static_cast<std::size_t>(r.custom)]);
            break;
        }
    }
}

} // namespace vv::console
