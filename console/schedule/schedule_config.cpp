/*
 * Builds the company schedule settings screen: eight check boxes, each tied by index to one key of
 * schedule_config.dat, with explanatory text and two framed groups behind them. The constructor
 * loads the stored values before it connects the toggled signals. From then on, any toggle calls
 * save, which rewrites all eight keys together. load raises loading_ while it sets the boxes, so
 * save does nothing during a load. resizeEvent stretches both frames to the screen's width.
 */
#include "console/schedule/schedule_config.h"

#include <QCheckBox>
#include <QLabel>

#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"

namespace vv::console {
namespace {

// Built once, when the program's static objects are initialised, and shared by load and save.
const std::string kConfig = ini_path("schedule_config.dat");

// key is both the setting's name in the file and the check box's object name; caption is the text
// shown beside the box.
struct Switch {
    const char* key;
    const char* caption;
};
// In the order the keys are written.
const Switch kSwitches[Tschedule_config::kBoxes] = {
    {"Meeting", "Meetings"},
    {"Party", "Company Parties"},
    {"Holiday", "Holidays"},
    {"PayDay", "Paydays"},
    {"PRelease", "Product Releases"},
    {"Other", "Other"},
    {"ShowPage", "Show company schedule page"},
    {"UserEdit", "Users can add"},
};

// Creates a word-wrapped label of fixed 34-pixel height at the given place; the parent widget owns
// it, so the returned pointer can be ignored.
QLabel* plate_at(const char* text, int x, int y, int width, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setWordWrap(true);
    l->setGeometry(x, y, width, 34);
    return l;
}

} // namespace

Tschedule_config::Tschedule_config(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("schedule_config1"));
    setMinimumSize(520, 420);
    box1_ = group_box(this);
    box2_ = group_box(this);
    for (int i = 0; i < kBoxes; ++i) {
        // Box i always pairs with kSwitches[i], which is how load and save match boxes to keys.
        boxes_[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromLatin1(kSwitches[i].caption), this);
        boxes_[static_cast<std::size_t>(i)]->setObjectName(QString::fromLatin1(kSwitches[i].key));
    }
    // The page and user switches first, each with its explanation.
    boxes_[6]->setGeometry(20, 20, 300, 20);
    plate_at("This option toggles whether or not a company schedule page is displayed on the Vuriruri site",
             40, 42, 440, this);
    // Box 7 is the UserEdit switch.
    boxes_[7]->setGeometry(20, 84, 300, 20);
    plate_at("Allow users of the Vuriruri to Add scheduled events", 40, 106, 440, this);
    caption_at("Show Scheduled Events of Type", 10, 160, this, true);
    plate_at(
        "Select the types of scheduled events that should be displayed on the Itranet site.  Unchecked items "
        "will be hidden from users of the Vuriruri site.",
        20, 184, 460, this);
    // The first six boxes are the event types, stacked 26 pixels apart: y is 228, 254, and so on
    // up to 358.
    for (int i = 0; i < 6; ++i)
        boxes_[static_cast<std::size_t>(i)]->setGeometry(30, 228 + i * 26, 300, 20);
    // Shrinks each box to fit its caption, replacing the 300-by-20 sizes set above.
    for (QCheckBox* b : boxes_)
        b->adjustSize();

    // Loading before the connections means setting the initial states writes nothing back.
    load();
    for (QCheckBox* b : boxes_)
        connect(b, &QCheckBox::toggled, this, [this] { save(); });
}

void Tschedule_config::load() {
    loading_ = true;
    for (int i = 0; i < kBoxes; ++i)
        boxes_[static_cast<std::size_t>(i)]->setChecked(
            setting_to_bool(read_setting_of(kConfig, kSwitches[i].key)));
    loading_ = false;
}

void Tschedule_config::save() {
    // Skips writing while load is setting the boxes.
    if (loading_)
        return;
    SettingPairs pairs;
    for (int i = 0; i < kBoxes; ++i)
        pairs.emplace_back(kSwitches[i].key,
                           bool_to_setting(boxes_[static_cast<std::size_t>(i)]->isChecked()));
    // Every change writes the whole set of eight pairs, not just the toggled one.
    write_settings(kConfig, pairs, "Company Schedule Settings");
}

void Tschedule_config::resizeEvent(QResizeEvent*) {
    // The first frame holds the two upper switches and the second holds the type list; lowering
    // keeps both frames beneath the boxes and labels.
    box1_->setGeometry(5, 10, width() - 10, 140);
    box2_->setGeometry(5, 155, width() - 10, 240);
    box1_->lower();
    box2_->lower();
}

} // namespace vv::console
