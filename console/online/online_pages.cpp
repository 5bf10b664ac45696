#include "console/online/online_pages.h"

#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> online_pages(TForm1&) { return {placeholder("online_manager1"), placeholder("online_config_scroll1")}; }

} // namespace vv::console
