#include "console/directory/directory_pages.h"

#include "console/directory/directory_config.h"
#include "console/directory/employee_profile_screens.h"
#include "console/directory/search_list.h"
#include "console/quorl_u1_v1.h"
#include "console/screen_parts.h"

namespace vv::console {
namespace {

QWidget* named(QWidget* scroll_box, const char* name) {
    scroll_box->setObjectName(QString::fromLatin1(name));
    return scroll_box;
}

} // namespace

std::vector<QWidget*> directory_pages(TForm1& main) {
    auto* search = new Tsearch_list;
    // The search opens a profile in the edit screen; back from it, the search
    // repeats its page when the profiles changed.
    QObject::connect(search, &Tsearch_list::edit_requested, &main, [&main](qint64 index) { main.editProfile(index); });
    QObject::connect(&main, &TForm1::search_refresh_requested, search, &Tsearch_list::refresh);
    return {named(in_scroll_box(search), "search_list_scroll1"), in_scroll_box(new Tedit_employee_profile),
            in_scroll_box(new Tadd_employee_profile),
            named(in_scroll_box(new Tdirectory_config), "directory_config_scroll1")};
}

} // namespace vv::console
