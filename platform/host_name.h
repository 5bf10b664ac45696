#pragma once
#include <string>

namespace vv::platform {

// The name of this computer (at most 100 characters); false with the
// system's error text in `error` when it cannot be had.
bool host_name(std::string& name, std::string& error);

} // namespace vv::platform
