/*
 * Builds the directory's search header: eight filter boxes placed from the kBoxes table, a Skill
 * list and a User Defined name list that reread the directory files each time they open, and
 * Search and Clear buttons. Return in any box or a click on Search goes to search_clicked, and
 * Clear goes to clear_clicked. criteria() packs the shown texts into a Profile, and clear_boxes()
 * puts every box back to its empty or placeholder text.
 */
#include "console/directory/search_header.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "console/console_pictures.h"
#include "console/directory/fresh_list.h"
#include "console/screen_parts.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// label_left is where the caption is drawn; left, width and top place the box. A null label means
// no caption is drawn.
struct BoxPlace {
    const char* label; // the caption drawn before the box, also its accessible name
    int label_left, left, width, top;
    const char* hint;
};

// criteria reads the boxes by these places: 0 to 6 are first name, last name, company, position,
// city, state and country, and 7 is the value for the chosen user defined type.
constexpr std::array<BoxPlace, 8> kBoxes = {{
    {"First Name", 10, 80, 161, 11, "Enter a first name to filter on (eg. \"ja\" for Jack)"},
    {"Last Name", 260, 332, 175, 11, "Enter a last name to filter on (eg. \"Don\" for McDonald)"},
    {"Company", 10, 72, 170, 41, "Enter a company to filter on"},
    {"Position", 260, 317, 190, 41, "Enter a position to filter on (eg. \"VP\" for a list of your VPs)"},
    {"City", 10, 42, 120, 71, "Enter a city to filter on"},
    {"State", 180, 222, 60, 71, "Enter a state to filter on"},
    {"Country", 300, 354, 153, 71, "Enter a country to filter on"},
    {nullptr, 0, 163, 200, 131, "Enter a value of the selected user defined information type to filter on"},
}};

QComboBox* typed_list(std::function<void()> refill, QWidget* parent, int left, int top, const char* hint,
                      const char* name) {
    // Tfresh_list runs refill before each popup, so the entries are read at opening time.
    auto* c = new Tfresh_list(std::move(refill), parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setToolTip(QString::fromLatin1(hint));
    set_accessible_name(c, QString::fromLatin1(name));
    c->setMinimumContentsLength(14);
    // The width comes from room for 14 characters plus the icon, applied by adjustSize.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->move(left, top);
    c->adjustSize();
    return c;
}

QPushButton* picture_button(const char* caption, const char* picture, const char* hint, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    // Captions are padded with spaces to sit beside the icon; the accessible name is trimmed, so "
    // Search    " becomes "Search".
    b->setAccessibleName(QString::fromLatin1(caption).trimmed());
    b->setToolTip(QString::fromLatin1(hint));
    const QIcon icon = console_icon(picture);
    // Without the picture the button shows its caption alone.
    if (!icon.isNull()) b->setIcon(icon);
    b->resize(120, 30);
    return b;
}

// Refills `list` with `entries`, keeping the text it shows.
void refill(QComboBox* list, const std::vector<std::string>& entries) {
    // clear() also empties an editable combo's text, so the shown text is saved first and put back
    // last.
    const QString text = list->currentText();
    list->clear();
    for (const std::string& e : entries) list->addItem(qt::to_qstring(e));
    // No entry is selected, so the first added entry does not replace the restored text.
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

} // namespace

Tsearch_header::Tsearch_header(const directory::DirectoryFiles& files, QWidget* parent)
    : QWidget(parent), files_(files) {
    setObjectName(QStringLiteral("search_header1"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        const BoxPlace& place = kBoxes[i];
        auto* e = new QLineEdit(this);
        e->setGeometry(place.left, place.top, place.width, e->sizeHint().height());
        e->setToolTip(QString::fromLatin1(place.hint));
        if (place.label) {
            // The caption sits 4 pixels lower than its box; setBuddy hands the caption's shortcut
            // focus to the box.
            QLabel* l = caption_at(place.label, place.label_left, place.top + 4, this, true);
            l->setBuddy(e);
            e->setAccessibleName(QString::fromLatin1(place.label));
        } else {
            e->setAccessibleName(QStringLiteral("User Defined Value"));
        }
        connect(e, &QLineEdit::returnPressed, this, &Tsearch_header::search_clicked);
        boxes_[i] = e;
    }
    caption_at("Skill", 10, 105, this, true);
    skills_ = typed_list([this] { refill(skills_, directory::skill_names(files_)); }, this, 43, 101,
                         "Enter a skill to search the employee directory for", "Skill");
    custom_names_ = typed_list([this] { refill(custom_names_, directory::custom_field_names(files_, "")); }, this, 10,
                               131, "Select a user defined information type to search on", "User Defined");
    // This placeholder means no user defined type is chosen; criteria then leaves the custom
    // filter out.
    custom_names_->setEditText(QString::fromLatin1(kNoCustomName));
    // The fixed width overrides the 14-character width that typed_list set.
    custom_names_->setFixedWidth(148);
    search_ = picture_button(" Search    ", "System_icon_search_1.BMP",
                             "Click here to search the employee directory based on the entered filter", this);
    clear_ = picture_button(" Clear   ", "System_icon_clear_all_3.BMP", "Start a new search", this);
    connect(search_, &QPushButton::clicked, this, &Tsearch_header::search_clicked);
    connect(clear_, &QPushButton::clicked, this, &Tsearch_header::clear_clicked);
    // Only the height is fixed here; the width comes from the owner's layout.
    resize(width(), kHeight);
}

directory::Profile Tsearch_header::criteria() const {
    auto text = [this](int i) { return qt::from_qstring(box(i)->text()); };
    directory::Profile c;
    c.first_name = text(0);
    c.last_name = text(1);
    c.company = text(2);
    c.position = text(3);
    c.city = text(4);
    c.state = text(5);
    c.country = text(6);
    // The custom value box counts only while a real type name is shown.
    if (custom_names_->currentText() != QLatin1String(kNoCustomName)) {
        c.custom_names[0] = qt::from_qstring(custom_names_->currentText());
        c.custom_values[0] = text(7);
    }
    // The skill text is always copied, empty or not.
    c.skill_slots[0] = qt::from_qstring(skills_->currentText());
    return c;
}

void Tsearch_header::clear_boxes() {
    for (QLineEdit* e : boxes_) e->clear();
    skills_->setEditText(QString());
    custom_names_->setEditText(QString::fromLatin1(kNoCustomName));
}

void Tsearch_header::resizeEvent(QResizeEvent*) {
    // Both 120-pixel buttons keep to the right edge: Clear ends at W - 137, 7 pixels left of
    // Search at W - 130.
    search_->move(width() - 130, 161);
    clear_->move(width() - 257, 161);
}

} // namespace vv::console
