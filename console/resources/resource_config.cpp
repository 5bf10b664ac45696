/*
 * Builds the resource settings panel: three check boxes whose starting states are read from
 * resource_config.dat, with help plates beside two of them. Clicking the show or make box writes
 * all three current states back in one call. The view box is still created, read and saved, but it
 * stays hidden. Ticking the make box also ticks the view box before saving.
 */
#include "console/resources/resource_config.h"

#include <QCheckBox>

#include "console/error_plate.h"
#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::console {
namespace {

// The settings file path is worked out once, when the program's statics are set up, and is shared
// by reading and saving.
const std::string kConfig = ini_path("resource_config.dat");

QCheckBox* check_at(const char* caption, const char* name, int y, QWidget* parent) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(25, y, 230, 20);
    // The box's object name is also its setting key, so these names must match the keys that
    // save() writes.
    c->setChecked(setting_to_bool(read_setting_of(kConfig, name)));
    return c;
}

} // namespace

Tresource_config::Tresource_config(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resource_config1"));
    setMinimumHeight(170);
    box_ = group_box(this);
    caption_at("Company Resources Settings", 10, 15, this, true);
    show_ = check_at("Show Resources Page", "ShowPage", 48, this);
    // A y of 0 is harmless because the box is hidden straight away.
    view_ = check_at("Allow Users To View Bookings", "ViewBooking", 0, this);
    view_->hide();
    make_ = check_at("Allow Users To Make Bookings", "MakeBooking", 103, this);
    (new Terror_plate("This option toggles whether or not a resource page is displayed on the Vuriruri site",
                      this))
        ->setGeometry(260, 40, 330, 36);
    (new Terror_plate(
         "Select whether or not users of the Vuriruri site are allowed to add their own bookings", this))
        ->setGeometry(260, 95, 330, 36);

    connect(show_, &QCheckBox::clicked, this, [this] { save(); });
    connect(make_, &QCheckBox::clicked, this, [this] {
        // Ticking make also ticks view, but unticking make leaves view as it was.
        if (make_->isChecked())
            view_->setChecked(true);
        save();
    });
}

void Tresource_config::save() {
    write_settings(kConfig,
                   {{"ShowPage", bool_to_setting(show_->isChecked())},
                    {"ViewBooking", bool_to_setting(view_->isChecked())},
                    {"MakeBooking", bool_to_setting(make_->isChecked())}},
                   "Resource Settings");
}

void Tresource_config::resizeEvent(QResizeEvent*) {
    // The group box spans the width less 5 pixels on each side. Lowering it keeps it behind the
    // captions and boxes created after it.
    box_->setGeometry(5, 8, width() - 10, 140);
    box_->lower();
}

} // namespace vv::console
