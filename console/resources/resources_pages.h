#pragma once
// The pages of the Company Resources group, in the order of its page stack:
// the settings, the resources and their bookings.
#include <vector>

class QWidget;

namespace vv::console {

class TForm1;

std::vector<QWidget*> resources_pages(TForm1& main);

} // namespace vv::console
