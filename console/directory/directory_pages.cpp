#include "console/directory/directory_pages.h"

#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> directory_pages(TForm1&) { return {placeholder("search_list1"), placeholder("edit_employee_profile1"), placeholder("add_employee_profile1"), placeholder("directory_config_scroll1")}; }

} // namespace vv::console
