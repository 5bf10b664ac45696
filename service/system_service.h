#pragma once
// The server as a system service: a systemd unit that runs
// "quorl_p1_v1 --headless /r" on an install root as a user of its own,
// restarts it when it fails and starts it at boot, and a logrotate entry that
// rotates its four log files and asks the server to open new ones (SIGHUP).
#include <functional>
#include <string>
#include <vector>

namespace vv::service {

inline constexpr const char *kServiceName = "vuriruri-veltrane";
inline constexpr const char *kServiceUser = "vuriruri";

struct ServicePlan {
    std::string root;    // absolute native path of the install root
    std::string program; // absolute path of quorl_p1_v1 in it
    std::string user = kServiceUser;
    std::string unit_folder = "/etc/systemd/system";
    std::string logrotate_folder = "/etc/logrotate.d";
};

std::string unit_file(const ServicePlan &plan);      // unit_folder/vuriruri-veltrane.service
std::string logrotate_file(const ServicePlan &plan); // logrotate_folder/vuriruri-veltrane
std::string unit_text(const ServicePlan &plan);
std::string logrotate_text(const ServicePlan &plan);

// Runs a system command (argv[0] looked up in PATH); returns its exit code.
using RunCommand = std::function<int(const std::vector<std::string> &argv)>;
int run_system_command(const std::vector<std::string> &argv);

// Installs, enables and starts the service; creates the user when missing and
// gives it the install root's Data folder. Returns the process exit code and
// writes what it did, or what went wrong, to `report`.
int install_service(const ServicePlan &plan, const RunCommand &run, std::string &report);
// Stops and disables the service and removes its unit and logrotate files;
// the user and the data stay.
int remove_service(const ServicePlan &plan, const RunCommand &run, std::string &report);

} // namespace vv::service
