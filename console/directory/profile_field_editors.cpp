/*
 * Implements the profile editor's field widgets: each constructor makes its boxes as children,
 * registers them with add_box, adds a clear button from make_clear_button and connects it to empty
 * the boxes and give focus back, and place(W) positions everything by its distance from the right
 * edge W. Texts pass between std::string and QString through qt::from_qstring and qt::to_qstring.
 * The memo turns line breaks into CR LF when read and back into LF when set, and the date reads
 * its typed day and year with the local whole_number helper. The phone and custom editors paint
 * their own separators and captions on top of the base paint.
 */
#include "console/directory/profile_field_editors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <charconv>
#include <cmath>

#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// The field's bold label font: size 10.
QFont label_font(QFont f) {
    // The font arrives by value, so the widget's own font stays as it is; only the copy becomes
    // bold at 10 points.
    f.setBold(true);
    f.setPointSize(10);
    return f;
}

// A whole number, blanks around it allowed; false when the text is none.
bool whole_number(const std::string& text, std::int32_t& value) {
    // Only the space character counts as a blank: a leading tab makes from_chars fail, and a
    // trailing one leaves stop short of end, so both give false.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // Example: " 42 " gives first 1 and last 2, parses "42" and returns true; "4x" stops at 'x'
    // and returns false; a value past the int32 range returns an error code and so false.
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}

QComboBox* typed_combo(QWidget* parent, int width) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Typed text is not added to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->resize(width, box->sizeHint().height());
    return box;
}

} // namespace

// ---- One-line text ----

Tform_string::Tform_string(QWidget* parent) : Tform_field(33, parent) {
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("box"));
    add_box(box_);
    clear_ = make_clear_button();
    connect(clear_, &QPushButton::clicked, this, [this] {
        box_->clear();
        box_->setFocus();
    });
    // By default there is no length limit and the width is 25 characters: 25 * 6.5 = 162.5, which
    // nearbyint rounds to the even 162, plus 5 gives 167 pixels.
    set_limits(0, 25);
}

void Tform_string::set_limits(int xMaxLength, int xMaxActLength) {
    // Zero or less falls back to 32767, QLineEdit's own default maximum.
    box_->setMaxLength(xMaxLength > 0 ? xMaxLength : 32767);
    const int width = static_cast<int>(std::nearbyint(xMaxActLength * 6.5)) + 5;
    box_->resize(width, box_->height());
    // Lays the field out again at its current width so the resized box and its clear button are
    // repositioned.
    place(this->width());
}

void Tform_string::place(int W) {
    place_box(W, box_, clear_);
}

std::string Tform_string::text() const {
    return qt::from_qstring(box_->text());
}
void Tform_string::set_text(const std::string& text) {
    box_->setText(qt::to_qstring(text));
}

// ---- Pick-or-type list ----

Tform_combo::Tform_combo(QWidget* parent) : Tform_field(33, parent) {
    box_ = typed_combo(this, 70);
    box_->setObjectName(QStringLiteral("box"));
    add_box(box_);
    clear_ = make_clear_button();
    connect(clear_, &QPushButton::clicked, this, [this] {
        box_->setEditText(QString());
        box_->setFocus();
    });
}

void Tform_combo::set_box_width(int width) {
    box_->resize(width, box_->height());
    place(this->width());
}

void Tform_combo::set_items(const QStringList& items) {
    // Only the first filled call adds entries; later calls keep the list as it is.
    if (box_->count() == 0)
        box_->addItems(items);
    // The edit text is blanked on every call, so no entry shows as picked.
    box_->setEditText(QString());
}

void Tform_combo::place(int W) {
    place_box(W, box_, clear_);
}

std::string Tform_combo::text() const {
    return qt::from_qstring(box_->currentText());
}
void Tform_combo::set_text(const std::string& text) {
    box_->setEditText(qt::to_qstring(text));
}

// ---- Multi-line text ----

Tform_memo::Tform_memo(int xHeight, QWidget* parent) : Tform_field(xHeight + 10, parent) {
    box_ = new QPlainTextEdit(this);
    box_->setObjectName(QStringLiteral("box"));
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setTabChangesFocus(true);
    box_->resize(300, xHeight);
    add_box(box_);
    clear_ = make_clear_button();
    connect(clear_, &QPushButton::clicked, this, [this] {
        box_->clear();
        box_->setFocus();
    });
    // Typing or pasting past the limit is cut back to it.
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        // A limit of zero or less means the text is not cut.
        if (max_length_ <= 0)
            return;
        const QString t = box_->toPlainText();
        if (t.size() <= max_length_)
            return;
        // setPlainText moves the cursor, so its place is remembered first, clamped to the limit.
        // Example: limit 10, 12 characters, cursor at 12: the text becomes 10 characters and the
        // cursor goes to 10. The textChanged that setPlainText raises returns early because the
        // text now fits.
        QTextCursor c = box_->textCursor();
        const int at = std::min(c.position(), max_length_);
        box_->setPlainText(t.left(max_length_));
        c = box_->textCursor();
        c.setPosition(at);
        box_->setTextCursor(c);
    });
}

void Tform_memo::set_max_length(int xMaxLength) {
    max_length_ = xMaxLength;
}

void Tform_memo::place(int W) {
    // The 300-pixel box ends 43 pixels from the right edge.
    box_->move(W - 300 - 43, xBorder);
    // right() is one pixel short of the right edge, so the button lands 5 pixels past the box at W
    // - 38, the same x as the phone and custom clear buttons, with its top 15 pixels above the
    // box's bottom.
    clear_->move(box_->geometry().right() + 1 + 5, box_->geometry().bottom() + 1 - 15);
}

std::string Tform_memo::text() const {
    QString t = box_->toPlainText();
    // QPlainTextEdit separates lines with '\n'; the stored text uses CR LF.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return qt::from_qstring(t);
}

void Tform_memo::set_text(const std::string& text) {
    QString t = qt::to_qstring(text);
    // Only CR LF pairs are turned back; a lone CR is left in the text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box_->setPlainText(t);
}

// ---- Date ----

Tform_date::Tform_date(QWidget* parent) : Tform_field(33, parent) {
    month_ = typed_combo(this, 80);
    day_ = typed_combo(this, 40);
    year_ = typed_combo(this, 50);
    month_->setObjectName(QStringLiteral("month"));
    day_->setObjectName(QStringLiteral("day"));
    year_->setObjectName(QStringLiteral("year"));
    // Month names go in order, so list place 0 is month 1.
    for (int m = 1; m <= 12; ++m)
        month_->addItem(qt::to_qstring(month_name_of(m)));
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QString::number(d));
    for (int y = 2003; y >= 1903; --y)
        year_->addItem(QString::number(y));
    add_box(month_, QStringLiteral("Month"));
    add_box(day_, QStringLiteral("Day"));
    add_box(year_, QStringLiteral("Year"));
    clear_ = make_clear_button(QStringLiteral("Clear Date"));
    connect(clear_, &QPushButton::clicked, this, [this] {
        clear();
        month_->setFocus();
    });
    // Blanks the three boxes so they start empty instead of showing each list's first entry.
    clear();
}

void Tform_date::clear() {
    for (QComboBox* b : {month_, day_, year_})
        b->setEditText(QString());
}

DateNumbers Tform_date::value() const {
    DateNumbers d;
    // An unreadable day returns all three numbers as 0, without reading the month or year.
    if (!whole_number(qt::from_qstring(day_->currentText()), d.day))
        return {};
    // The month is its place in the list, so "March" gives 2; text matching no entry, including
    // empty text, gives -1.
    d.month = month_->findText(month_->currentText(), Qt::MatchExactly);
    std::int32_t year = 0;
    // An unreadable year stays 0 while the day and month are kept; for example "7", "March",
    // "1970" give day 7, month 2, year 1970.
    if (whole_number(qt::from_qstring(year_->currentText()), year))
        d.year = year;
    return d;
}

void Tform_date::set_value(const DateNumbers& date) {
    day_->setEditText(QString::number(date.day));
    const std::string month = month_name_of(date.month + 1);
    month_->setEditText(month.empty() ? QStringLiteral("????") : qt::to_qstring(month));
    year_->setEditText(QString::number(date.year));
}

void Tform_date::place(int W) {
    // Each box follows the last by its width plus 5: month at W - 223, day at W - 138, year at W -
    // 93, and the clear button at W - 38.
    month_->move(W - 223, xBorder);
    day_->move(month_->x() + 80 + 5, xBorder);
    year_->move(day_->x() + 40 + 5, xBorder);
    clear_->move(year_->x() + 50 + 5, xBorder + 6);
}

// ---- Phone number ----

Tform_telephone::Tform_telephone(QWidget* parent) : Tform_field(33, parent) {
    // Per part, in order: the characters allowed and the box width; part 5 is the free-form number
    // and has no caption.
    static const int kMax[] = {3, 3, 4, 4, 30}, kWidth[] = {25, 25, 35, 35, 194};
    static const char* const kPart[] = {"Area Code", "Exchange", "Local Number", "Extension", ""};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("part%1").arg(i + 1));
        box->setMaxLength(kMax[i]);
        box->resize(kWidth[i], box->sizeHint().height());
        add_box(box, QString::fromLatin1(kPart[i]));
        parts_[static_cast<std::size_t>(i)] = box;
    }
    clear_ = make_clear_button();
    format_ = dot_button(false, QStringLiteral("Change Phone Number Format"));
    format_->hide();
    connect(clear_, &QPushButton::clicked, this, [this] {
        clear();
        // Focus goes to part 5 because it is the part shown with a format set as well as without.
        parts_[4]->setFocus();
    });
}

void Tform_telephone::set_xType(int type) {
    // Only the first non-zero type is kept; later calls are ignored. A type outside 1 to 5 is
    // still stored, leaving parts 1 to 4 visible.
    if (type_ != 0)
        return;
    type_ = type;
    const bool formatted = type >= 1 && type <= 5;
    for (int i = 0; i < 4; ++i)
        parts_[static_cast<std::size_t>(i)]->setVisible(!formatted);
    // Repaints so paintEvent draws or leaves out the separators to match.
    update();
}

directory::Phone Tform_telephone::value() const {
    directory::Phone phone;
    // The format code is 5 whatever type_ holds, and all five texts are copied, the hidden ones
    // too.
    phone.code = 5;
    for (std::size_t i = 0; i < parts_.size(); ++i)
        phone.parts[i] = qt::from_qstring(parts_[i]->text());
    return phone;
}

void Tform_telephone::set_value(const directory::Phone& phone) {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        parts_[i]->setText(qt::to_qstring(phone.parts[i]));
}

void Tform_telephone::clear() {
    for (QLineEdit* p : parts_)
        p->clear();
}

void Tform_telephone::place(int W) {
    clear_->move(W - 38, 11);
    format_->move(W - 21, 11);
    // Distances from the right edge for parts 1 to 5; part 5, 194 wide at W - 238, reaches to W -
    // 44.
    static const int kPartX[] = {229, 180, 138, 82, 238};
    for (std::size_t i = 0; i < parts_.size(); ++i)
        parts_[i]->move(W - kPartX[i], xBorder);
}

void Tform_telephone::paintEvent(QPaintEvent* event) {
    Tform_field::paintEvent(event);
    // With a format set the separators are skipped, like the hidden parts they sit between.
    if (type_ >= 1 && type_ <= 5)
        return;
    QPainter p(this);
    p.setPen(xTextcolor);
    p.setFont(label_font(font()));
    static const char* const kLabels[] = {"(", ") -", " -", "x"};
    // Each mark sits just left of its part: "(" at W - 238 before the area code at W - 229, and ")
    // -" at W - 200 between the area code's end at W - 204 and the exchange at W - 180.
    static const int kLabelX[] = {238, 200, 153, 96};
    for (int i = 0; i < 4; ++i)
        p.drawText(width() - kLabelX[i], 6 + p.fontMetrics().ascent(), QString::fromLatin1(kLabels[i]));
}

// ---- Custom name/value pair ----

Tform_custom::Tform_custom(QWidget* parent) : Tform_field(33, parent) {
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->resize(100, name_->sizeHint().height());
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("value"));
    value_->resize(150, value_->sizeHint().height());
    // The value box takes at most 30 characters; set_max_length changes only the name box.
    value_->setMaxLength(30);
    add_box(name_, QStringLiteral("Name"));
    add_box(value_, QStringLiteral("Value"));
    clear_ = make_clear_button();
    connect(clear_, &QPushButton::clicked, this, [this] {
        name_->clear();
        value_->clear();
        name_->setFocus();
    });
}

void Tform_custom::set_max_length(int xMaxLength) {
    name_->setMaxLength(xMaxLength > 0 ? xMaxLength : 32767);
}

void Tform_custom::set_hints(const QString& name_hint, const QString& value_hint) {
    name_->setToolTip(name_hint);
    value_->setToolTip(value_hint);
}

std::string Tform_custom::name() const {
    return qt::from_qstring(name_->text());
}
std::string Tform_custom::value() const {
    return qt::from_qstring(value_->text());
}

void Tform_custom::set_pair(const std::string& name, const std::string& value) {
    name_->setText(qt::to_qstring(name));
    value_->setText(qt::to_qstring(value));
}

void Tform_custom::place(int W) {
    // Name spans W - 355 to W - 255 and value W - 195 to W - 45, leaving room for the clear button
    // at W - 38.
    name_->move(W - 355, xBorder);
    value_->move(W - 195, xBorder);
    clear_->move(W - 38, xBorder + 6);
}

void Tform_custom::paintEvent(QPaintEvent* event) {
    Tform_field::paintEvent(event);
    QPainter p(this);
    p.setPen(xTextcolor);
    // Each caption is drawn 40 pixels left of its box, Name at W - 395 and Value at W - 235, with
    // its top 7 pixels below the border.
    const int baseline = xBorder + 7 + QFontMetrics(font()).ascent();
    p.drawText(width() - 395, baseline, QStringLiteral("Name"));
    p.drawText(width() - 235, baseline, QStringLiteral("Value"));
}

} // namespace vv::console
