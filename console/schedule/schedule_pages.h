#pragma once
// The pages of the Company Schedule group, in the order of its page stack:
// the schedule, its settings.
#include <vector>

class QWidget;

namespace vv::console {

class TForm1;

std::vector<QWidget*> schedule_pages(TForm1& main);

} // namespace vv::console
