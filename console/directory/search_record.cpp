/*
 * Builds one result panel of the directory search from a search hit. The name line is painted; the
 * edit, delete and details buttons and the e-mail link are child widgets, and each button emits a
 * signal that carries the panel to the list. The first expansion runs make_details(), which turns
 * the profile into label and value lines, link labels and an optional photograph, and fixes the
 * expanded height. paintEvent draws those lines at 15-pixel steps from y 50, so the links placed
 * by make_details must sit on those same rows.
 */
#include "console/directory/search_record.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QUrl>

#include "console/console_pictures.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/ascii.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

constexpr int kBorder = 2;
// make_details and paintEvent both use these rows, so link labels and painted text line up.
constexpr int kFirstLine = 50, kLineStep = 15;
constexpr int kPictureWidth = 80, kPictureHeight = 100;
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Takes the font by value and returns an 8-point copy, plain or bold.
QFont size8(QFont f, bool bold) {
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

// A blue bold link that opens `target` with the desktop's handler.
QLabel* link_label(const QString& text, const QUrl& target, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(size8(parent->font(), true));
    l->setTextFormat(Qt::RichText);
    // The text is HTML-escaped so that it shows as written; the href is only a placeholder, and
    // the linkActivated handler opens `target`.
    l->setText(QStringLiteral("<a href=\"#\" style=\"color: blue; text-decoration: none;\">%1</a>")
                   .arg(text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(target.toString());
    QObject::connect(l, &QLabel::linkActivated, l, [target] { QDesktopServices::openUrl(target); });
    l->adjustSize();
    return l;
}

// "mailto:" and the address; the address is the path, so that nothing in it
// can add headers or attachments to the mail.
QUrl mail_address(const std::string& address) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address as it is, with no percent-decoding.
    url.setPath(qt::to_qstring(address), QUrl::DecodedMode);
    return url;
}

// A 25-pixel flat button with a 21-pixel icon, or the fallback text when the icon is null; NoFocus
// keeps the keyboard focus off it.
QToolButton* picture_button(const QIcon& icon, const QString& fallback, const char* hint, const QString& name,
                            QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QString::fromLatin1(hint));
    b->setAccessibleName(name);
    b->setAutoRaise(true);
    b->resize(25, 25);
    if (icon.isNull()) {
        b->setText(fallback);
    } else {
        b->setIcon(icon);
        b->setIconSize(QSize(21, 21));
    }
    return b;
}

// `text` cut, with "..." added, to fit `width` pixels.
QString cut_to_fit(const QString& text, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(text) <= width) return text;
    QString cut = text;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + QStringLiteral("...")) > width) cut.chop(1);
    return cut + QStringLiteral("...");
}

} // namespace

// Loaded once; a null icon makes the buttons show their fallback letters.
Tsearch_record::Pictures::Pictures()
    : edit(console_icon("System_icon_edit.BMP")), remove(console_icon("System_icon_x.BMP")),
      down(console_icon("System_arrow15_down.BMP")), up(console_icon("System_arrow15_up.BMP")) {}

// hit.number counts from 1, so index_ is the place in the file from 0; example: hit 26 gives index
// 25.
Tsearch_record::Tsearch_record(const directory::SearchHit& hit, const directory::DirectoryFiles& files,
                               const Pictures& pictures, QWidget* parent)
    : QWidget(parent), profile_(hit.profile), record_(hit.record), index_(hit.number - 1), files_(files),
      pictures_(pictures), name_(qt::to_qstring(directory::listed_name(hit.profile))) {
    setObjectName(QStringLiteral("search_record"));
    const directory::Profile& profile = profile_;
    const QString person = qt::to_qstring(profile.first_name + " " + profile.last_name);
    // Each accessible name carries the person's name, so the rows can be told apart without sight.
    edit_ = picture_button(pictures.edit, QStringLiteral("E"), "Click here to edit this employee's profile",
                           QStringLiteral("Edit ") + person, this);
    delete_ = picture_button(pictures.remove, QStringLiteral("X"), "Click here to delete this employee",
                             QStringLiteral("Delete ") + person, this);
    details_ = picture_button(pictures.down, QStringLiteral("v"),
                              "Click here to toggle a detailed view of this employee",
                              QStringLiteral("Details of ") + person, this);
    // Each signal carries the panel itself, so the list knows which result was clicked.
    connect(edit_, &QToolButton::clicked, this, [this] { emit edit_clicked(this); });
    connect(delete_, &QToolButton::clicked, this, [this] { emit delete_clicked(this); });
    connect(details_, &QToolButton::clicked, this, [this] { emit details_clicked(this); });
    // With no e-mail no label is made, and email_ stays null.
    if (!profile.email.empty()) {
        email_ = link_label(qt::to_qstring(profile.email), mail_address(profile.email), this);
        email_->move(8, 19);
    }
    // Starts collapsed at 40 pixels; the list's place() sets the width.
    resize(width(), kCollapsedHeight);
}

void Tsearch_record::set_expanded(bool expanded) {
    // Details are built on the first expansion only and are kept when the panel collapses.
    if (expanded && !details_made_) make_details();
    expanded_ = expanded;
    // What lies below the name line is out of reach while collapsed.
    for (const Line& l : lines_)
        if (l.link) l.link->setVisible(expanded);
    if (picture_) picture_->setVisible(expanded);
    // Shows the up or down picture, or the "^" and "v" letters when the picture failed to load.
    const QIcon& arrow = expanded ? pictures_.up : pictures_.down;
    if (arrow.isNull()) {
        details_->setText(expanded ? QStringLiteral("^") : QStringLiteral("v"));
    } else {
        details_->setIcon(arrow);
    }
    update();
}

int Tsearch_record::wanted_height() const { return expanded_ ? expanded_height_ : kCollapsedHeight; }

QStringList Tsearch_record::detail_lines() const {
    QStringList lines;
    // A link line gives its link text as its value.
    for (const Line& l : lines_) lines << l.label + l.value;
    return lines;
}

void Tsearch_record::make_details() {
    details_made_ = true;
    const directory::Profile& p = profile_;
    auto q = [](const std::string& s) { return qt::to_qstring(s); };
    // x is the left inset: 8 for labelled lines and 20 for sub-lines; a non-zero cut keeps the
    // painted value that many pixels short of the right edge.
    auto add = [this](const QString& label, const QString& value, int x = 8, int cut = 0) {
        lines_.push_back({label, value, x, cut, nullptr});
    };
    auto add_field = [&](const char* label, const std::string& value) {
        if (!value.empty()) add(QString::fromLatin1(label), q(value));
    };
    add_field("Company : ", p.company);
    add_field("Position : ", p.position);
    add_field("ReportsTo : ", p.reports_to);
    // Each street line is cut 140 pixels from the right; the city line appears only when city,
    // state and country are all set.
    if (!p.address.empty()) {
        add(QStringLiteral("Address :"), QString());
        // Each line of the street address on its own line.
        for (const QString& line : q(p.address).split(QStringLiteral("\r\n"))) add(QString(), line, 20, 140);
        if (!p.city.empty() && !p.state.empty() && !p.country.empty())
            add(QString(), q(p.city + ", " + p.state + ", " + p.country), 20, 40);
        if (!p.zip_code.empty()) add(QString(), q(p.zip_code), 20);
    }
    // The phones are listed in this fixed order, each only when present.
    const std::pair<const char*, const directory::Phone*> phones[] = {{"Home Phone : ", &p.home_phone},
                                                                      {"Work Phone : ", &p.work_phone},
                                                                      {"Cell Phone : ", &p.cell_phone},
                                                                      {"Fax Number : ", &p.fax}};
    for (const auto& [label, phone] : phones)
        if (phone->present()) add(QString::fromLatin1(label), q(directory::phone_text(*phone)));
    const QFontMetrics fm(size8(font(), false));
    auto add_link = [&](const char* label, const std::string& text, const QUrl& target) {
        const QString caption = QString::fromLatin1(label);
        QLabel* link = link_label(q(text), target, this);
        // The link sits just after its label, on the row the line is about to take: 50 + 15 × the
        // lines already added, minus 1; with 3 lines already added that is 94.
        link->move(8 + fm.horizontalAdvance(caption), kFirstLine + kLineStep * static_cast<int>(lines_.size()) - 1);
        lines_.push_back({caption, q(text), 8, 0, link});
        return link;
    };
    if (!p.email.empty()) details_email_ = add_link("Email : ", p.email, mail_address(p.email));
    if (platform::lowered_ascii(p.web_site) != "http://" && !p.web_site.empty()) {
        if (allowed_site_link(p.web_site)) {
            web_ = add_link("Web Site : ", p.web_site, QUrl(q(p.web_site)));
        } else {
            add(QStringLiteral("Web Site : "), q(p.web_site)); // shown, never opened
        }
    }
    add_field("ICQ Number : ", p.icq);
    add_field("MSN Messenger Email : ", p.messenger);
    // A birth day of 0 hides the line; the year keeps only its first two digits, so 1975 shows as
    // "19--".
    if (p.birth_day != 0)
        add(QStringLiteral("BirthDay : "), q(std::string(directory::birth_month_name(p.birth_month)) + " " +
                                             std::to_string(p.birth_day) + ", " +
                                             std::to_string(p.birth_year).substr(0, 2) + "--"));
    // A first skill slot of kEndList means there are no skills, and so no heading.
    if (p.skill_slots[0] != directory::kEndList) {
        add(QStringLiteral("Skills :"), QString());
        for (const std::string& skill : directory::skills_of(p)) add(QString(), q("- " + skill), 20);
    }
    // A custom field with an empty name is skipped, even when it has a value.
    for (int i = 0; i < directory::kCustomFields; ++i)
        if (!p.custom_names[i].empty()) add(q(p.custom_names[i] + " : "), q(p.custom_values[i]));

    // Every line takes 15 pixels, plus 5 pixels below; example: 6 lines give 50 + 90 + 5 = 145.
    expanded_height_ = kFirstLine + kLineStep * static_cast<int>(lines_.size()) + 5;
    // The photograph is looked up by its file name in the photograph folder only.
    const std::string photo = directory::photo_file_name(p);
    // No photograph when the file name is empty, when the stored value contains "Default0", or
    // when the file does not load.
    if (!photo.empty() && p.photograph.find("Default0") == std::string::npos) {
        const QPixmap picture = qt::load_picture(files_.photos + photo);
        if (!picture.isNull()) {
            picture_ = new QLabel(this);
            picture_->setObjectName(QStringLiteral("photograph"));
            picture_->setAlignment(Qt::AlignCenter);
            picture_->setPixmap(
                picture.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture_->setGeometry(width() - 92, kFirstLine, kPictureWidth, kPictureHeight);
            // A photograph needs 160 pixels, so a panel with few lines grows to that height.
            expanded_height_ = std::max(expanded_height_, kFirstLine + kPictureHeight + 10);
        }
    }
}

void Tsearch_record::resizeEvent(QResizeEvent*) {
    // The buttons keep to the right edge at 30-pixel spacing; the photograph follows the edge too.
    edit_->move(width() - 95, 7);
    delete_->move(width() - 65, 7);
    details_->move(width() - 35, 7);
    if (picture_) picture_->move(width() - 92, kFirstLine);
}

void Tsearch_record::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QFont bold = size8(font(), true), plain = size8(font(), false);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QPoint(8, kBorder + 3 + QFontMetrics(bold).ascent()), name_);
    if (!expanded_) return;
    p.setPen(kSilver);
    // A divider at y 42 separates the name line from the details.
    p.drawLine(10, 42, width() - 10, 42);
    p.setFont(plain);
    const QFontMetrics fm(plain);
    int y = kFirstLine;
    for (const Line& l : lines_) {
        const int base = y + fm.ascent();
        p.setPen(Qt::black);
        p.drawText(QPoint(l.x, base), l.label);
        // On a link row only the label is painted and the QLabel shows the value; other values are
        // painted gray after the label and cut to fit when the line has a cut.
        if (!l.link) {
            const int x = l.x + fm.horizontalAdvance(l.label);
            const QString value = l.cut ? cut_to_fit(l.value, fm, width() - l.cut - x) : l.value;
            p.setPen(kGray);
            p.drawText(QPoint(x, base), value);
        }
        // Every line, link or not, takes one 15-pixel step, which matches where make_details
        // placed the links.
        y += kLineStep;
    }
}

} // namespace vv::console
