#include "console/directory/directory_pages.h"

#include "console/directory/employee_profile_screens.h"
#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> directory_pages(TForm1&) { return {placeholder("search_list1"), in_scroll_box(new Tedit_employee_profile), in_scroll_box(new Tadd_employee_profile), placeholder("directory_config_scroll1")}; }

} // namespace vv::console
