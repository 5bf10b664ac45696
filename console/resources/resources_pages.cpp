#include "console/resources/resources_pages.h"

#include "console/resources/resource_config.h"
#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> resources_pages(TForm1&) {
    QWidget* config = in_scroll_box(new Tresource_config);
    config->setObjectName(QStringLiteral("resource_config_scroll1"));
    return {config, placeholder("resource_layout_scroll1")};
}

} // namespace vv::console
