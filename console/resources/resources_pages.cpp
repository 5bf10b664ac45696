/*
 * Wraps the settings screen and the bookings screen, which reports to the main window's status
 * bar, each in its own named scroll box, and returns them with the settings first.
 */
#include "console/resources/resources_pages.h"

#include "console/quorl_u1_v1.h"
#include "console/resources/resource_config.h"
#include "console/resources/resource_layout.h"
#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> resources_pages(TForm1& main) {
    QWidget* config = in_scroll_box(new Tresource_config);
    config->setObjectName(QStringLiteral("resource_config_scroll1"));
    QWidget* layout = in_scroll_box(new Tresource_layout(main.status_bar()));
    layout->setObjectName(QStringLiteral("resource_layout_scroll1"));
    return {config, layout};
}

} // namespace vv::console
