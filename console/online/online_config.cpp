/*
 * Builds the online settings page: a caption and one check box whose state is read from the
 * ShowPage entry of online_config.dat when the page is made. Each click writes the new value back
 * straight away.
 */
#include "console/online/online_config.h"

#include <QCheckBox>

#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::console {
namespace {

// The settings file's path is worked out once, when the program starts, and every read and write
// here uses it.
const std::string kConfig = ini_path("online_config.dat");

} // namespace

Tonline_config::Tonline_config(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("online_config1"));
    setMinimumSize(440, 110);
    caption_at("Online Resources Settings", 10, 15, this, true);
    show_page_ = new QCheckBox(QStringLiteral("Show Online Resources Page"), this);
    show_page_->setObjectName(QStringLiteral("showPage"));
    show_page_->setGeometry(25, 45, 300, 20);
    show_page_->setToolTip(QStringLiteral(
        "This option toggles whether or not an online esource page is displayed on the Vuriruri site"));
    // The box starts from the stored text converted by setting_to_bool, so the page shows the file
    // as it stood at construction.
    show_page_->setChecked(setting_to_bool(read_setting_of(kConfig, "ShowPage")));
    connect(show_page_, &QCheckBox::clicked, this, [this](bool on) {
        // Only the one key is written, and the page caption is passed along with it to
        // write_settings.
        write_settings(kConfig, {{"ShowPage", bool_to_setting(on)}}, "Online Resources Settings");
    });
}

} // namespace vv::console
