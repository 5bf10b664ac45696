/*
 * Builds the add and edit forms for schedule events from a static table of shapes, each giving a
 * type, a title, an all-day flag and fields with label, key, kind, hint and choices. The
 * EventEditor constructor makes one caption and one input per field in table order. For holidays
 * it adds a list of traditional holidays on the chosen date that fills the first two fields.
 * open_for_add or open_for_edit sets the date and shows the form. Add emits accepted with the
 * fields joined by key into event text, and both buttons then hide and empty the form. Multi-line
 * notes are stored with CRLF and shown with LF.
 */
#include "console/schedule/event_editors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include "console/screen_parts.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// Pixel layout: captions sit at x 12 and inputs at x 170, 330 wide. A multi-line notes box is 66
// high, while place_fields gives the other inputs 24.
constexpr int kLabelX = 12, kInputX = 170, kInputWidth = 330, kRow = 28, kLinesHeight = 66;

std::vector<std::string> party_choices() {
    std::vector<std::string> list = schedule::party_types();
    list.pop_back(); // the site's "Other"
    return list;
}

std::vector<std::string> meeting_choices() {
    std::vector<std::string> list = schedule::meeting_types();
    // Like party_choices, this drops the list's last entry. The editable combo still lets the user
    // type any other value.
    list.pop_back();
    return list;
}

// Only CRLF pairs become LF; a lone CR stays in the text.
QString crlf_to_lf(const std::string& value) {
    return qt::to_qstring(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Inverse of crlf_to_lf: each LF becomes CRLF, so "a\nb" is returned as "a\r\nb".
std::string lf_to_crlf(const QString& value) {
    std::string out;
    for (char c : qt::from_qstring(value))
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The month name is always in US English, whatever the system locale, e.g. "March 5".
QString month_day(QDate date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).monthName(date.month()) + QLatin1Char(' ') +
           QString::number(date.day());
}

} // namespace

// Built once on first call. The order of a shape's fields is the input index used by set_value and
// value_of. The holiday list writes index 0 and index 1, so the holiday name and comments must
// stay first and second. The third entry of each shape is the all-day flag.
const std::vector<EditorShape>& editor_shapes() {
    static const std::vector<EditorShape> kShapes = {
        {"meeting",
         "Schedule Meeting",
         false,
         {{"Type Of Meeting", "meetingtype", FieldKind::choice,
           "Select from the dropdown list, or type an alternate meeting type manually", meeting_choices()},
          {"With",
           "with",
           FieldKind::line,
           "Enter who should be present at the meeting, and who it is with",
           {}},
          {"Location",
           "location",
           FieldKind::line,
           "Enter the location of the meeting (e.g. Board Room 1 or an address)",
           {}},
          {"Notes / Concerning",
           "notes",
           FieldKind::lines,
           "Enter any additional information about the meeting",
           {}}}},
        {"prelease",
         "Schedule Product Release",
         true,
         {{"Product Name",
           "product",
           FieldKind::line,
           "Enter the name of the product which is being released",
           {}},
          {"Version Number", "version", FieldKind::line, "Enter a version number (if applicable)", {}},
          {"Notes", "notes", FieldKind::lines, "Enter any additional information that is relevent", {}}}},
        {"party",
         "Schedule Staff Party",
         true,
         {{"Type Of Party", "partytype", FieldKind::choice,
           "Select from the dropdown, or type in an alternative", party_choices()},
          {"Location",
           "location",
           FieldKind::line,
           "Enter any location information such as driving directions",
           {}},
          {"Time", "time", FieldKind::line, "Enter when the party is to start", {}},
          {"Notes", "notes", FieldKind::lines, "Enter any additional information", {}}}},
        {"other",
         "Schedule Event",
         false,
         {{"Item Name", "title", FieldKind::line, "Enter a descriptive name for the event", {}},
          {"Notes", "notes", FieldKind::lines, "Enter details about the event", {}}}},
        {"payday",
         "Schedule Payday",
         true,
         {{"Pickup Instructions",
           "instructions",
           FieldKind::line,
           "Enter the location and time for employees to pick up their pay (if applicable)",
           {}},
          {"Notes", "notes", FieldKind::lines, "Enter any other relevent information here", {}}}},
        {"holiday",
         "Schedule A New Holiday",
         true,
         {{"Name of Holiday",
           "holidayname",
           FieldKind::line,
           "The name of the holiday you wish to schedule",
           {}},
          {"Comments", "notes", FieldKind::lines, "Enter relevent information about this holiday", {}}}},
    };
    return kShapes;
}

EventEditor::EventEditor(const EditorShape& shape, std::vector<schedule::StandardHoliday> holidays,
                         QWidget* parent)
    : QWidget(parent), shape_(shape), holidays_(std::move(holidays)), all_day_(shape.all_day) {
    // For example, the "meeting" shape gives the object name "meetingEditor".
    setObjectName(QString::fromLatin1(shape_.type) + QStringLiteral("Editor"));
    // A plain QWidget subclass paints a stylesheet background only with this attribute set. The
    // selector writes the namespaced class name with "--" in place of "::".
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("vv--console--EventEditor { background: #d9d9d9; }"));
    title_ = caption_at(shape_.title, kLabelX, 8, this, true);
    date_line_ = new QLabel(this);
    date_line_->setObjectName(QStringLiteral("dateLine"));
    date_line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    date_line_->setGeometry(kInputX, 8, kInputWidth, 18);

    if (std::string(shape_.type) == "holiday") {
        standard_plate_ = new QLabel(this);
        standard_plate_->setObjectName(QStringLiteral("standardPlate"));
        standard_plate_->setGeometry(kLabelX, 36, kInputX + kInputWidth - kLabelX, 18);
        standard_ = new QListWidget(this);
        standard_->setObjectName(QStringLiteral("standardHolidays"));
        standard_->setAccessibleName(QStringLiteral("Possible Standard Holidays"));
        standard_->setToolTip(QStringLiteral("Traditional holidays on this day"));
        standard_->setGeometry(kInputX, 58, kInputWidth, 60);
        // This caption is pushed before any field caption. That makes it labels_[0], and
        // place_fields offsets field captions by one whenever standard_ exists.
        labels_.push_back(caption_at("Possible Standard Holidays ", kLabelX, 60, this));
        // Picking a row copies that holiday's name and comment into fields 0 and 1. Row -1, set by
        // clear and show_standard_holidays, is ignored by the guard.
        connect(standard_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row < 0 || row >= static_cast<int>(shown_holidays_.size()))
                return;
            const auto& h = shown_holidays_[static_cast<std::size_t>(row)];
            set_value(0, h.name);
            set_value(1, h.comment);
        });
    }
    for (const EditorField& f : shape_.fields) {
        labels_.push_back(caption_at(f.label, kLabelX, 0, this));
        QWidget* input = nullptr;
        if (f.kind == FieldKind::choice) {
            auto* combo = new QComboBox(this);
            // Editable, so a value not in the list is accepted; value_of reads currentText.
            combo->setEditable(true);
            for (const std::string& c : f.choices)
                combo->addItem(qt::to_qstring(c));
            input = combo;
        } else if (f.kind == FieldKind::lines) {
            auto* memo = new QPlainTextEdit(this);
            // Tab moves to the next input instead of inserting a tab character.
            memo->setTabChangesFocus(true);
            input = memo;
        } else {
            input = new QLineEdit(this);
        }
        input->setObjectName(QString::fromLatin1(f.key));
        set_accessible_name(input, QString::fromLatin1(f.label).trimmed());
        input->setToolTip(QString::fromLatin1(f.hint));
        inputs_.push_back(input);
    }
    add_ = new QPushButton(QStringLiteral("Add"), this);
    add_->setObjectName(QStringLiteral("add"));
    add_->setToolTip(QStringLiteral("Update company schedule"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setToolTip(QStringLiteral("Cancel and return to the main scheduling page"));
    // The text is read before clear empties the inputs, then sent with accepted.
    connect(add_, &QPushButton::clicked, this, [this] {
        const std::string text = event_text();
        hide();
        clear();
        emit accepted(text);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        hide();
        clear();
        emit cancelled();
    });
    // Fields start at y 36, below the title and the date line.
    place_fields(36);
    clear();
    hide();
}

// Stacks the rows from top and sizes the widget to fit. For meeting at 36, the three single-line
// rows advance y by 30 each to 126 and the notes add 72 to 198. The buttons go at y 202 and the
// size becomes 514 by 238.
void EventEditor::place_fields(int top) {
    const std::size_t first_label = standard_ ? 1 : 0;
    int y = top;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const bool lines = shape_.fields[i].kind == FieldKind::lines;
        labels_[first_label + i]->move(kLabelX, y + 4);
        inputs_[i]->setGeometry(kInputX, y, kInputWidth, lines ? kLinesHeight : 24);
        y += (lines ? kLinesHeight : 24) + 6;
    }
    cancel_->setGeometry(kInputX + kInputWidth - 200, y + 4, 95, 26);
    add_->setGeometry(kInputX + kInputWidth - 95, y + 4, 95, 26);
    setFixedSize(kInputX + kInputWidth + 14, y + 40);
}

void EventEditor::show_standard_holidays() {
    if (!standard_)
        return;
    // Keeps only the stored holidays that fall on this month and day; the row lambda indexes into
    // this copy.
    shown_holidays_ = schedule::holidays_on(holidays_, date_.month(), date_.day());
    const bool any = !shown_holidays_.empty();
    standard_->clear();
    for (const auto& h : shown_holidays_)
        standard_->addItem(qt::to_qstring(h.name));
    // No row is selected, so the fields are not overwritten until the user picks one.
    standard_->setCurrentRow(-1);
    standard_plate_->setText(QStringLiteral("Traditional holidays occurring on ") + month_day(date_));
    standard_plate_->setVisible(any);
    standard_->setVisible(any);
    labels_[0]->setVisible(any);
    // When the list shows, the fields move down to 126, below the plate at 36 and the list at 58
    // to 118. Otherwise they return to 36 and the form shrinks.
    place_fields(any ? 126 : 36);
}

void EventEditor::open_for_add(QDate date, bool all_day) {
    date_ = date;
    edit_mode_ = false;
    // Only "other" takes the caller's all-day choice; every other type keeps its table flag.
    all_day_ = std::string(shape_.type) == "other" ? all_day : shape_.all_day;
    add_->setText(QStringLiteral("Add"));
    date_line_->setText(date_line());
    show_standard_holidays();
    show();
}

void EventEditor::open_for_edit(QDate date, const std::string& text) {
    // This resets the date, date line and holiday list first. The fields are filled after that, so
    // the list cannot overwrite them.
    open_for_add(date, shape_.all_day);
    edit_mode_ = true;
    add_->setText(QStringLiteral("OK"));
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        set_value(static_cast<int>(i), tagged_value(shape_.fields[i].key, text));
}

QString EventEditor::date_line() const {
    return QStringLiteral("For ") + month_day(date_) + QStringLiteral(", ") + QString::number(date_.year());
}

// The widget's class decides how its value is read: a combo gives its current text, including
// typed text, and a memo's text is turned back into CRLF.
std::string EventEditor::value_of(int i) const {
    QWidget* w = inputs_[static_cast<std::size_t>(i)];
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return qt::from_qstring(combo->currentText());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return lf_to_crlf(memo->toPlainText());
    // The static_cast holds because the constructor builds a QLineEdit for every kind that is
    // neither choice nor lines.
    return qt::from_qstring(static_cast<QLineEdit*>(w)->text());
}

void EventEditor::set_value(int i, const std::string& value) {
    QWidget* w = inputs_[static_cast<std::size_t>(i)];
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(qt::to_qstring(value));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(crlf_to_lf(value));
    else
        static_cast<QLineEdit*>(w)->setText(qt::to_qstring(value));
}

std::string EventEditor::event_text() const {
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        fields.emplace_back(shape_.fields[i].key, value_of(static_cast<int>(i)));
    return schedule::event_text(shape_.type, fields);
}

void EventEditor::clear() {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        set_value(static_cast<int>(i), "");
    // The rows emptied just above stay empty, because the row lambda ignores -1.
    if (standard_)
        standard_->setCurrentRow(-1);
}

// A linear search over this shape's keys, giving nullptr for a key the shape lacks.
QWidget* EventEditor::field(const char* key) const {
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (std::string(shape_.fields[i].key) == key)
            return inputs_[i];
    return nullptr;
}

} // namespace vv::console
