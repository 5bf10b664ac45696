#pragma once
// Turns SIGINT and SIGTERM into a call on the window thread, so that a
// console stopped from a terminal closes its window as a user would.
#include <functional>

namespace vv::qt {

// Call once, after the application object exists.
void on_termination_signal(std::function<void()> handler);

} // namespace vv::qt
