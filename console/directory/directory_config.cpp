/*
 * A settings page with check boxes choosing which profile fields show on the user directory page.
 * The fixed boxes are built from the kBoxes table. A combo of custom field names shares one extra
 * box, which shows the state of the chosen name. load_settings reads every box from the directory
 * config, and each user click runs save_settings, which writes all keys back in table order. The
 * loading_ flag keeps programmatic changes from writing or reloading. paintEvent draws the banner,
 * grey panels and info box behind the widgets.
 */
#include "console/directory/directory_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include "console/console_pictures.h"
#include "console/directory/fresh_list.h"
#include "console/error_plate.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// left, top and width are pixel positions within the page.
struct BoxPlace {
    const char* caption;
    const char* key;
    int left, top, width; // width 0: as wide as the caption
};

// In the order the keys are written; ShowPage, written last, comes after the
// custom name's key.
constexpr std::array<BoxPlace, Tdirectory_config::kFixedBoxes> kBoxes = {{
    {"Middle Name", "MiddleName", 30, 180, 0},
    {"Company", "Company", 30, 200, 0},
    {"Position", "Position", 30, 220, 0},
    {"Job Description", "JobDescription", 30, 240, 0},
    {"Who They Report To", "ReportTo", 30, 260, 200},
    {"Address", "Address", 30, 280, 0},
    {"Home Phone Number", "HomePhone", 30, 300, 160},
    {"Work Phone Number", "WorkPhone", 30, 320, 160},
    {"Cell Phone Number", "CellPhone", 30, 340, 160},
    {"Fax Number", "FaxNumber", 30, 360, 200},
    {"Email", "Email", 30, 380, 200},
    {"Website", "WebSite", 30, 400, 200},
    {"ICQ Number", "ICQ", 30, 420, 200},
    {"MSN Messenger Email", "MSNMessenger", 200, 180, 200},
    {"Birth Day (NOT YEAR)", "BirthDay", 200, 200, 200},
    {"Birth Day (INCLUDING YEAR)", "BirthYear", 200, 220, 200},
    {"Skills", "Skills", 200, 240, 200},
    {"Display Image", "DisplayImage", 200, 260, 200},
    {"Show User Directory Page", "ShowPage", 10, 60, 170},
}};
// Index of ShowPage, the table's last entry. save_settings writes it after the custom name's key.
constexpr int kShowPage = Tdirectory_config::kFixedBoxes - 1;

const QColor kGray(0x80, 0x80, 0x80);

// White caption text is needed because the boxes sit on the grey panels painted in paintEvent.
QCheckBox* white_box(const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(p);
    return b;
}

} // namespace

Tdirectory_config::Tdirectory_config(QWidget* parent)
    : QWidget(parent), files_(directory::DirectoryFiles::at(Base::Console)),
      info_(console_picture_white_clear("System_icon_info_1.BMP")),
      banner_(console_picture_white_clear("System_image_configure_profile.BMP")) {
    setObjectName(QStringLiteral("directory_config1"));
    setMinimumHeight(470);
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        const BoxPlace& place = kBoxes[i];
        QCheckBox* b = white_box(QString::fromLatin1(place.caption), this);
        b->setObjectName(QString::fromLatin1(place.key));
        b->adjustSize();
        // For example, "Middle Name" has width 0, so it takes the width adjustSize gave it.
        b->setGeometry(place.left, place.top, place.width ? place.width : b->width(), b->height());
        // clicked is emitted only by user action, never by setChecked, so loading a box does not
        // write it back.
        connect(b, &QCheckBox::clicked, this, &Tdirectory_config::save_settings);
        boxes_[i] = b;
    }

    auto* values = new QLabel(QStringLiteral("User Defined Values"), this);
    QPalette white = values->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    values->setPalette(white);
    values->setGeometry(200, 300, 200, 30);
    values->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The list is built with refill_custom_names as its callback.
    custom_names_ = new Tfresh_list([this] { refill_custom_names(); }, this);
    custom_names_->setObjectName(QStringLiteral("customNames"));
    custom_names_->setAccessibleName(QStringLiteral("User Defined Values"));
    custom_names_->setGeometry(200, 320, 145, custom_names_->sizeHint().height());
    // Choosing another custom name reloads the boxes so the extra box shows that name's setting.
    // During a refill or load, loading_ suppresses this.
    connect(custom_names_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) load_settings();
    });

    custom_box_ = white_box(QString(), this);
    custom_box_->setObjectName(QStringLiteral("customShown"));
    custom_box_->setAccessibleName(QStringLiteral("Show the chosen user defined value"));
    custom_box_->setGeometry(355, 325, 200, custom_box_->sizeHint().height());
    connect(custom_box_, &QCheckBox::clicked, this, &Tdirectory_config::save_settings);

    plate_ = new Terror_plate(
        "This option toggles whether or not an user directory is displayed on the Vuriruri site", this);
    explanation_ = new QLabel(QStringLiteral("Select the information that you would like to be displayed on the employee "
                                             "profile page of your Vuriruri.  Fields not checked will be hidden on the "
                                             "Vuriruri site"),
                              this);
    explanation_->setWordWrap(true);
    explanation_->setStyleSheet(QStringLiteral("background: transparent;"));
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    load_settings();
}

QCheckBox* Tdirectory_config::box_of(const std::string& key) const {
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (key == kBoxes[i].key) return boxes_[i];
    return nullptr;
}

void Tdirectory_config::refill_custom_names() {
    // The current name is remembered so it can be chosen again after the list is rebuilt.
    const QString chosen = custom_names_->currentText();
    // The previous flag is restored rather than cleared, so a refill during load_settings does not
    // end the loading state early.
    const bool was_loading = loading_;
    loading_ = true;
    custom_names_->clear();
    QStringList names;
    for (const std::string& n : directory::custom_field_names(files_, "")) names << qt::to_qstring(n);
    names.sort(Qt::CaseInsensitive); // the empty entry stays first
    custom_names_->addItems(names);
    // findText gives -1 when the name is gone, and std::max turns that into the first entry.
    custom_names_->setCurrentIndex(std::max(0, custom_names_->findText(chosen)));
    loading_ = was_loading;
    const bool lost = custom_names_->currentText() != chosen;
    custom_box_->setEnabled(!custom_names_->currentText().isEmpty());
    // If the remembered name disappeared, the extra box is reloaded for whichever name is now
    // current.
    if (lost) load_settings();
}

void Tdirectory_config::load_settings() {
    // While set, save_settings and the combo handler do nothing, so reading the file never
    // triggers a write.
    loading_ = true;
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        boxes_[i]->setChecked(setting_to_bool(read_setting_of(files_.config, kBoxes[i].key)));
    const std::string custom = qt::from_qstring(custom_names_->currentText());
    // With no custom name chosen, the extra box stays unchecked and disabled.
    custom_box_->setChecked(!custom.empty() && setting_to_bool(read_setting_of(files_.config, custom)));
    custom_box_->setEnabled(!custom.empty());
    loading_ = false;
}

void Tdirectory_config::save_settings() {
    if (loading_) return;
    SettingPairs pairs;
    // The loop stops before kShowPage so that ShowPage can be written last.
    for (int i = 0; i < kShowPage; ++i) pairs.emplace_back(kBoxes[i].key, bool_to_setting(boxes_[i]->isChecked()));
    // A key needs a name: with no custom name chosen there is none to write.
    const std::string custom = qt::from_qstring(custom_names_->currentText());
    if (!custom.empty()) pairs.emplace_back(custom, bool_to_setting(custom_box_->isChecked()));
    pairs.emplace_back(kBoxes[kShowPage].key, bool_to_setting(boxes_[kShowPage]->isChecked()));
    // When write_settings returns false, the boxes are reloaded so they show what the file holds.
    if (!write_settings(files_.config, pairs, "Directory Settings")) load_settings();
}

void Tdirectory_config::resizeEvent(QResizeEvent*) {
    // The plate and the explanation stretch with the page and keep 10 and 21 pixels of right
    // margin.
    plate_->setGeometry(200, 55, width() - 210, 30);
    explanation_->setGeometry(32, 127, width() - 53, 30);
}

// The grey panels span 50 to 90 and 100 to 450, and the white box from 125 to 159 lies behind the
// explanation text. The info picture is drawn only if it loaded.
void Tdirectory_config::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!banner_.isNull()) p.drawPixmap(1, 5, banner_);
    p.fillRect(QRect(QPoint(5, 50), QPoint(width() - 5, 90)), kGray);
    p.fillRect(QRect(QPoint(5, 100), QPoint(width() - 5, 450)), kGray);
    QFont f = font();
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QPoint(10, 105 + QFontMetrics(f).ascent()), QStringLiteral("Show Fields"));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(10, 125), QPoint(width() - 11, 159)));
    if (!info_.isNull()) p.drawPixmap(13, 127, info_);
}

} // namespace vv::console
