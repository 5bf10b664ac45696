/*
 * Builds the Online Resources group's two pages, the tree screen and the settings page wrapped in
 * a scroll box, in page-stack order.
 */
#include "console/online/online_pages.h"

#include "console/online/online_config.h"
#include "console/online/online_manager.h"
#include "console/quorl_u1_v1.h"
#include "console/screen_parts.h"
#include "console/status_bar.h"

namespace vv::console {

std::vector<QWidget *> online_pages(TForm1 &main) {
    auto *manager = new Tonline_manager(
        [&main](const std::string &text) { main.status_bar()->set_information_message(text); });
    QWidget *config = in_scroll_box(new Tonline_config);
    config->setObjectName(QStringLiteral("online_config_scroll1"));
    return {manager, config};
}

} // namespace vv::console
