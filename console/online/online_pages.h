#pragma once
// The pages of the Online Resources group, in the order of its page stack:
// the tree of folders, links and files, the settings.
#include <vector>

class QWidget;

namespace vv::console {

class TForm1;

std::vector<QWidget *> online_pages(TForm1 &main);

} // namespace vv::console
