/*
 * Builds the two pages of the Company Schedule group in stack order: the schedule screen, which
 * gets the main form's status bar, then its settings, each wrapped in a scroll box and given an
 * object name.
 */
#include "console/schedule/schedule_pages.h"

#include "console/quorl_u1_v1.h"
#include "console/schedule/schedule_config.h"
#include "console/schedule/schedule_layout.h"
#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> schedule_pages(TForm1& main) {
    auto* layout = in_scroll_box(new Tschedule_layout(main.status_bar()));
    layout->setObjectName(QStringLiteral("schedule_layout_scroll1"));
    auto* config = in_scroll_box(new Tschedule_config);
    config->setObjectName(QStringLiteral("schedule_config_scroll1"));
    return {layout, config};
}

} // namespace vv::console
