/*
 * Builds the font chooser out of a combo box, three checkable style tiles and a small colour
 * chooser, and keeps the closed list drawn in the chosen font. The faces are looked up once in the
 * constructor into faces_, and both the item delegate and show_choice read them through face(),
 * which clamps any row into range. Every change made on any part runs show_choice and then emits
 * changed. The exception is while set_site_font is filling the parts: it marks that with setting_
 * and ends with one show_choice of its own.
 */
#include "console/server/tesmon_webfontcombobox.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

#include "console/console_pictures.h"

namespace vv::console {
namespace {

// Each font name in its face (Ttesmon_webfontcombobox::face) at 10 points
// with the chooser's styles and colour, on white, after the TrueType picture.
class FontItemDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a plain pointer to the chooser and is parented to the chooser's combo
    // box, so it never outlives the chooser.
    FontItemDelegate(Ttesmon_webfontcombobox* owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner), picture_(console_picture("truetype.ico")) {}

    // The chooser's current styles and colour are read on every paint, so all rows show the same
    // bold, italic, underline and colour, and only the face differs from row to row; a selected
    // row gets a pale blue ground instead of white.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const SiteFont sf = owner_->site_font();
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? QColor(0xDD, 0xE6, 0xF2) : QColor(Qt::white));
        // The text always starts 20 pixels in, whether or not the 16 by 16 picture could be
        // loaded.
        if (!picture_.isNull()) p->drawPixmap(option.rect.left() + 2, option.rect.top() + 1, 16, 16, picture_);
        QFont f = owner_->face(index.row());
        f.setPointSize(10);
        f.setBold(sf.bold);
        f.setItalic(sf.italic);
        f.setUnderline(sf.underline);
        p->setFont(f);
        p->setPen(to_qcolor(sf.colour));
        p->drawText(option.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    }
    // Every row asks for 200 by 17, the same width as the list itself.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 17}; }

private:
    Ttesmon_webfontcombobox* owner_;
    QPixmap picture_;
};

// Makes one checkable 21 by 21 tile at x, 2 pixels down. When the picture cannot be loaded, the
// tile shows the fallback letter instead. The name is what a screen reader reads.
QToolButton* tile(const char* name, const char* picture, const char* fallback, const char* hint, int x,
                  QWidget* parent) {
    auto* t = new QToolButton(parent);
    t->setAccessibleName(QString::fromLatin1(name));
    t->setCheckable(true);
    t->setGeometry(x, 2, 21, 21);
    t->setToolTip(QString::fromLatin1(hint));
    const QIcon icon = console_icon(picture);
    if (icon.isNull()) {
        t->setText(QString::fromLatin1(fallback));
    } else {
        t->setIcon(icon);
    }
    return t;
}

} // namespace

Ttesmon_webfontcombobox::Ttesmon_webfontcombobox(QWidget* parent) : QWidget(parent) {
    resize(366, 40);
    setAttribute(Qt::WA_StyledBackground, true);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("fontList"));
    // Looked up once: which of the site's fonts this computer has.
    for (std::size_t i = 0; i < kSiteFonts.size(); ++i)
        faces_[i] = QFontDatabase::hasFamily(QString::fromLatin1(kSiteFonts[i])) ? QFont(QString::fromLatin1(kSiteFonts[i]))
                                                                                  : list_->font();
    // Rows are added in kSiteFonts order, so a row number is also the index into faces_ and
    // SiteFont::index.
    for (const char* name : kSiteFonts) list_->addItem(QString::fromLatin1(name));
    list_->setItemDelegate(new FontItemDelegate(this, list_));
    list_->setGeometry(0, 0, 200, 24);
    // The parts are placed from the list's right edge. The tiles go at 205, 228 and 251, each 21
    // wide with 2 pixels between them, and the colour chooser goes at 275.
    const int right = 200;
    bold_ = tile("Bold", "System_icon_bold_1.bmp", "B", "Select this to make the font appear bold", right + 5, this);
    italic_ = tile("Italic", "System_icon_italic_1.bmp", "I", "Select this to make the font appear italic", right + 28,
                   this);
    underline_ = tile("Underline", "System_icon_underline_1.bmp", "U", "Select this to make the font appear underlined",
                      right + 51, this);
    bold_->setObjectName(QStringLiteral("bold"));
    italic_->setObjectName(QStringLiteral("italic"));
    underline_->setObjectName(QStringLiteral("underline"));
    // A 22-pixel square with no Change button; its square gets the same hint as the whole chooser
    // and its own screen-reader name.
    colour_ = new Ttesmon_webcolorselect(this, 22, false);
    colour_->setObjectName(QStringLiteral("fontColour"));
    colour_->move(right + 75, 1);
    colour_->setToolTip(QStringLiteral("Select the font style for the text"));
    colour_->square()->setToolTip(colour_->toolTip());
    colour_->square()->setAccessibleName(QStringLiteral("Font Color"));

    // One handler serves all the parts: the closed list is repainted first, and changed is held
    // back while set_site_font is filling the parts.
    auto notify = [this] {
        show_choice();
        if (!setting_) emit changed();
    };
    connect(list_, &QComboBox::currentIndexChanged, this, notify);
    for (QToolButton* t : {bold_, italic_, underline_}) connect(t, &QToolButton::toggled, this, notify);
    connect(colour_, &Ttesmon_webcolorselect::colour_chosen, this, notify);
}

QFont Ttesmon_webfontcombobox::face(int index) const {
    // The index is clamped rather than checked, so a row of -1 (an empty list selection) gives the
    // first face and 12 gives the last.
    return faces_.at(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(faces_.size()) - 1)));
}

SiteFont Ttesmon_webfontcombobox::site_font() const {
    // currentIndex is -1 when nothing is chosen; max turns that into 0, so index is never
    // negative.
    return SiteFont{std::max(0, list_->currentIndex()), bold_->isChecked(), italic_->isChecked(),
                    underline_->isChecked(), colour_->colour()};
}

void Ttesmon_webfontcombobox::set_site_font(const SiteFont& font) {
    setting_ = true;
    // An index outside 0..9 selects row 0, Arial.
    list_->setCurrentIndex(font.index >= 0 && font.index < static_cast<int>(kSiteFonts.size()) ? font.index : 0);
    bold_->setChecked(font.bold);
    italic_->setChecked(font.italic);
    underline_->setChecked(font.underline);
    // Each toggle above still repaints through notify, but without emitting changed. set_colour
    // sends no signal, so the show_choice below is what paints the new colour.
    colour_->set_colour(font.colour);
    setting_ = false;
    show_choice();
}

void Ttesmon_webfontcombobox::show_choice() {
    // The closed list shows the chosen font as it will look.
    const SiteFont sf = site_font();
    QFont f = face(sf.index);
    // The closed list uses 9 points, against 10 points in the open rows.
    f.setPointSize(9);
    f.setBold(sf.bold);
    f.setItalic(sf.italic);
    f.setUnderline(sf.underline);
    list_->setFont(f);
    QPalette p = list_->palette();
    // Both roles are set, since the style may draw the closed box's text with either one.
    p.setColor(QPalette::ButtonText, to_qcolor(sf.colour));
    p.setColor(QPalette::Text, to_qcolor(sf.colour));
    list_->setPalette(p);
    list_->update();
}

} // namespace vv::console
