#pragma once
// The pages of the Employee Directory group, in the order of its page stack:
// the search, the profile editor for an existing employee, the one for a new employee, the settings.
#include <vector>

class QWidget;

namespace vv::console {

class TForm1;

std::vector<QWidget*> directory_pages(TForm1& main);

} // namespace vv::console
