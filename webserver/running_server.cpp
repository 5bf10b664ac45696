/*
 * Holds the instance lock on the mark file, writes the listening port into it, and reads another
 * process's port back.
 */
#include "webserver/running_server.h"

#include <string>

#include "foundation/tesmon_standard_functions.h"
#include "platform/paths.h"

namespace vv {

RunningServerMark::RunningServerMark() : lock_(platform::native_path(kRunningServerFile)) {}

void RunningServerMark::set_port(std::uint16_t port) {
    lock_.set_text(std::to_string(port));
}

std::optional<std::uint16_t> server_running_elsewhere() {
    const auto text = platform::instance_lock_holder(platform::native_path(kRunningServerFile));
    if (!text)
        return std::nullopt;
    const std::int32_t port = int_from_text(*text);
    // Unreadable or out-of-range text gives 0, the same answer as a server that has not yet
    // written its port.
    return static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : 0);
}

} // namespace vv
