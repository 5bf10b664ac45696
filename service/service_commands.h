#pragma once
// The console program's commands for running it as a Linux service:
//   quorl_p1_v1 --install-service [--user NAME]   install, enable and start the system service
//   quorl_p1_v1 --remove-service                  stop and remove it (the data stays)
//   quorl_p1_v1 --backup FILE                     write the data and settings into FILE (.tar.gz)
//   quorl_p1_v1 --restore FILE                    put them back (the server must be stopped)
// Each works on the install root the program lies in.
#include <optional>

namespace vv::service {

// The exit code when the arguments name one of these commands (which then
// has run), nullopt otherwise.
std::optional<int> run_service_command(int argc, char **argv);

} // namespace vv::service
