/*
 * Builds the site appearance screen and keeps it in step with the appearance settings file: each
 * control writes its own keys as soon as it changes, with "Site Appearance" as the caption for
 * errors. The constructor places captions and controls at fixed coordinates and connects each
 * change signal to a write. load() fills the controls from the file; showEvent runs it on the
 * first show, guarded by loaded_. resizeEvent stretches the grey boxes and the note to the width
 * and keeps the guide link at the right, and the event filter turns a click on the link into
 * guide_link_clicked. Tserver_appearance_scroll hosts the screen in a scroll area with no
 * horizontal bar.
 */
#include "console/server/server_appearance.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "console/error_plate.h"
#include "console/form_image.h"
#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "console/server/tesmon_webcolorselect.h"
#include "console/server/tesmon_webfontcombobox.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// The file's path is resolved once, at static initialisation.
const std::string kAppearance = ini_path(kServerAppearanceFile);
const char* const kCaption = "Site Appearance";
// Key prefixes for the three fonts; each font keeps five keys, the prefix plus _X (list index),
// _B, _I, _U and _C.
const char* const kFontGroups[3] = {"NF", "MF", "HF"};

} // namespace

Tserver_appearance::Tserver_appearance(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("server_appearance1"));
    // 621 is the bottom of the second grey box (289 + 332); show_guide_link raises it when the
    // link is shown.
    setMinimumHeight(621);
    box1_ = group_box(this);
    box2_ = group_box(this);
    banner_at("System_image_server_appearance.BMP", -1, 6, this);
    caption_at("Company Information", 10, 54, this, true);
    QLabel* name_caption = caption_at("Company Name", 30, 92, this);
    QLabel* website_caption = caption_at("Company Website", 30, 122, this);
    caption_at("Company Logo", 30, 154, this);
    caption_at("Visual Style", 10, 294, this, true);
    caption_at("Company Color", 30, 321, this);
    caption_at("Background Color", 200, 321, this);
    const char* const font_captions[3] = {"Normal Text Font", "Alternate Text Font", "Heading Font"};
    const int font_caption_tops[3] = {401, 471, 541};
    QLabel* font_labels[3];
    // The font captions are kept so that each can become the buddy of its chooser below.
    for (int i = 0; i < 3; ++i) font_labels[i] = caption_at(font_captions[i], 30, font_caption_tops[i], this);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("companyName"));
    name_->setGeometry(155, 89, 200, 21);
    name_->setToolTip(QStringLiteral("Enter your company's name.  This will appear at the top of the browser on your Vuriruri."));
    // editingFinished fires on Enter or on loss of focus, not on every keystroke.
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        write_settings(kAppearance, {{"CompName", qt::from_qstring(name_->text())}}, kCaption);
    });

    website_ = new QLineEdit(this);
    website_->setObjectName(QStringLiteral("companyWebsite"));
    website_->setGeometry(155, 119, 300, 21);
    website_->setToolTip(QStringLiteral("Enter the URL for your company website (if applicable)"));
    name_caption->setBuddy(name_);
    website_caption->setBuddy(website_);
    connect(website_, &QLineEdit::editingFinished, this, [this] {
        // The URL is normalised by ensure_http and written back into the field, so the field shows
        // exactly what is stored.
        const std::string url = ensure_http(qt::from_qstring(website_->text()));
        website_->setText(qt::to_qstring(url));
        write_settings(kAppearance, {{"CompWebsite", url}}, kCaption);
    });

    logo_ = new Tform_image("Data\\Server\\SvrRoot\\Images\\CompanyLogo\\", "Logo", this);
    logo_->setObjectName(QStringLiteral("companyLogo"));
    logo_->setGeometry(147, 153, 220, 114);
    // Matches the grey of the group box behind the logo.
    logo_->xBackcolor = QColor(0xd9, 0xd9, 0xd9);
    logo_->xTextcolor = Qt::black;
    connect(logo_, &Tform_image::changed, this, [this] {
        // The file and the scale flag are written together on any change of the logo.
        write_settings(kAppearance, {{"CompLogo", logo_->file()}, {"ScaleLogo", bool_to_setting(logo_->scale())}},
                       kCaption);
    });

    pcol_ = new Ttesmon_webcolorselect(this);
    pcol_->setObjectName(QStringLiteral("companyColour"));
    pcol_->move(30, 351);
    connect(pcol_, &Ttesmon_webcolorselect::colour_chosen, this,
            [](Colour c) { write_settings(kAppearance, {{"PCol", colour_to_text(c)}}, kCaption); });
    // The colour squares have no buddy caption, so they are named directly.
    pcol_->square()->setAccessibleName(QStringLiteral("Company Color"));
    bcol_ = new Ttesmon_webcolorselect(this);
    bcol_->square()->setAccessibleName(QStringLiteral("Background Color"));
    bcol_->setObjectName(QStringLiteral("backgroundColour"));
    bcol_->move(200, 351);
    connect(bcol_, &Ttesmon_webcolorselect::colour_chosen, this,
            [](Colour c) { write_settings(kAppearance, {{"BCol", colour_to_text(c)}}, kCaption); });

    const int font_tops[3] = {429, 499, 569};
    for (int i = 0; i < 3; ++i) {
        auto* f = new Ttesmon_webfontcombobox(this);
        f->setObjectName(QStringLiteral("font%1").arg(QString::fromLatin1(kFontGroups[i])));
        f->move(30, font_tops[i]);
        // i is captured by value, so each chooser writes only its own group's keys.
        connect(f, &Ttesmon_webfontcombobox::changed, this, [this, i] { write_font(i); });
        font_labels[i]->setBuddy(f); // the chooser, and so its list and tiles, is read by its caption
        fonts_[static_cast<std::size_t>(i)] = f;
    }

    plate_ = new Terror_plate(
        "When choosing background and text colors, consider how well the text colors you have chosen will show up "
        "when placed on the background color you have chosen.  Since all of the text styles will be displayed "
        "against the background color you have selected, it is suggested that you select a light color as your "
        "background, and darker colors for your text colors.",
        this);

    guide_ = guide_link("System_help_about_gotostep3.bmp", "Continue with Step 3 of Setup", this);
    guide_->installEventFilter(this);
}

void Tserver_appearance::load() {
    auto read = [](const char* key) { return read_setting_of(kAppearance, key); };
    name_->setText(qt::to_qstring(read("CompName")));
    website_->setText(qt::to_qstring(read("CompWebsite")));
    logo_->set_file(read("CompLogo"));
    logo_->set_scale(setting_to_bool(read("ScaleLogo")));
    pcol_->set_colour(colour_from_text(read("PCol")));
    bcol_->set_colour(colour_from_text(read("BCol")));
    for (int i = 0; i < 3; ++i) {
        const std::string g = kFontGroups[i];
        SiteFont sf;
        sf.index = int_from_text(read_setting_of(kAppearance, g + "_X"));
        // A missing or bad index that falls outside kSiteFonts, such as -1, falls back to the
        // first font.
        if (sf.index < 0 || sf.index >= static_cast<int>(kSiteFonts.size())) sf.index = 0;
        sf.bold = setting_to_bool(read_setting_of(kAppearance, g + "_B"));
        sf.italic = setting_to_bool(read_setting_of(kAppearance, g + "_I"));
        sf.underline = setting_to_bool(read_setting_of(kAppearance, g + "_U"));
        sf.colour = colour_from_text(read_setting_of(kAppearance, g + "_C"));
        fonts_[static_cast<std::size_t>(i)]->set_site_font(sf);
    }
    // Marks the screen as filled, so later shows do not reread the file over the user's edits.
    loaded_ = true;
}

void Tserver_appearance::write_font(int i) {
    const std::string g = kFontGroups[i];
    const SiteFont sf = fonts_[static_cast<std::size_t>(i)]->site_font();
    // All five keys of the group are written together, even when only one of them changed.
    write_settings(kAppearance,
                   {{g + "_X", std::to_string(sf.index)},
                    {g + "_B", bool_to_setting(sf.bold)},
                    {g + "_I", bool_to_setting(sf.italic)},
                    {g + "_U", bool_to_setting(sf.underline)},
                    {g + "_C", colour_to_text(sf.colour)}},
                   kCaption);
}

void Tserver_appearance::showEvent(QShowEvent*) {
    // Runs only on the first show; load() can still be called directly to reread the file.
    if (!loaded_) load();
}

void Tserver_appearance::show_guide_link(bool shown) {
    guide_->setVisible(shown);
    // 641 is the link's top (631) plus a 10 px margin; adding the link's height keeps it inside
    // the scrolled area.
    setMinimumHeight(shown ? 641 + guide_->height() : 621);
    // Called directly with null, because the handler ignores its argument.
    resizeEvent(nullptr);
}

bool Tserver_appearance::guide_link_shown() const { return !guide_->isHidden(); }

bool Tserver_appearance::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release counts as the click; the event still passes on to the base filter.
    if (watched == guide_ && event->type() == QEvent::MouseButtonRelease) emit guide_link_clicked();
    return QWidget::eventFilter(watched, event);
}

void Tserver_appearance::resizeEvent(QResizeEvent*) {
    // The first box spans y 49 to 279 and the second 289 to 621, each inset by 5 px on both sides.
    box1_->setGeometry(5, 49, width() - 10, 279 - 49);
    box2_->setGeometry(5, 289, width() - 10, 621 - 289);
    // Lowered again on every resize so that the boxes stay behind controls created after them.
    box1_->lower();
    box2_->lower();
    // The note runs from x 335 to 15 px from the right edge and is at least 60 px wide; at a width
    // of 1000 it is 650 px wide.
    plate_->setGeometry(335, 310, std::max(60, width() - 15 - 335), 95);
    // Right-aligned with a 5 px margin, 10 px below the second box.
    guide_->move(width() - guide_->width() - 5, 631);
}

Tserver_appearance_scroll::Tserver_appearance_scroll(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("server_appearance_scroll1"));
    // Created without a parent; setWidget reparents it into the scroll area.
    screen_ = new Tserver_appearance;
    setWidget(screen_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // With the widget resizable and no horizontal bar, the screen always takes the viewport's
    // width and scrolls only vertically.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace vv::console
