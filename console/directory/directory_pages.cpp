#include "console/directory/directory_pages.h"

#include "console/directory/directory_config.h"
#include "console/directory/search_list.h"
#include "console/screen_parts.h"

namespace vv::console {

std::vector<QWidget*> directory_pages(TForm1&) {
    return {search_list_scroll(new Tsearch_list), placeholder("edit_employee_profile1"),
            placeholder("add_employee_profile1"), directory_config_scroll(new Tdirectory_config)};
}

} // namespace vv::console
