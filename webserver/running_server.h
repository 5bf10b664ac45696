#pragma once
// One web server for each install root. The process whose server runs holds
// a lock in the data folder and writes its port there, so that a console
// opened beside the system service (or a second headless server) sees that
// server instead of starting another one on the same port.
#include <cstdint>
#include <optional>

#include "platform/instance_lock.h"

namespace vv {

// The mark's file, below the install root (the current folder).
inline constexpr const char *kRunningServerFile = "Data\\Server\\server_running.lck";

// Held by the process whose server runs on this install root.
class RunningServerMark {
  public:
    RunningServerMark();
    // True when another process already runs a server on this install root.
    bool another_runs() const { return lock_.taken_by_another(); }
    // Written once the server listens.
    void set_port(std::uint16_t port);

  private:
    platform::InstanceLock lock_;
};

// The port of the server another process runs on this install root (0 while
// that server is still starting), or nullopt when none runs.
std::optional<std::uint16_t> server_running_elsewhere();

} // namespace vv
