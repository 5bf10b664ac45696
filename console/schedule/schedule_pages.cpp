#include "console/schedule/schedule_pages.h"

#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> schedule_pages(TForm1&) { return {placeholder("schedule_layout_scroll1"), placeholder("schedule_config_scroll1")}; }

} // namespace vv::console
