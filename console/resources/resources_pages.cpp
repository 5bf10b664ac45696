#include "console/resources/resources_pages.h"

#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> resources_pages(TForm1&) { return {placeholder("resource_config_scroll1"), placeholder("resource_layout_scroll1")}; }

} // namespace vv::console
