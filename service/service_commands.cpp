/*
 * Recognises the console's backup, restore and service options, runs the chosen action and returns
 * its exit code. The options are checked in a fixed order (--backup, --restore, --install-service,
 * --remove-service), so when several are given only the first in that order runs. Each action
 * moves to the program's folder before working. Success prints to stdout with code 0, and a caught
 * exception prints to stderr with code 1.
 */
#include "service/service_commands.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "service/backup.h"
#include "service/system_service.h"

namespace vv::service {

namespace {

// The value after option `name`, or nullptr (`present` tells whether the option was given).
const char *option_value(int argc, char **argv, const char *name, bool &present) {
    // Only exact matches count and the first occurrence wins; a name given as the last argument
    // yields nullptr with present set.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) {
            present = true;
            return i + 1 < argc ? argv[i + 1] : nullptr;
        }
    present = false;
    return nullptr;
}

// Prints text unchanged (callers add the newline), to stdout for code 0 and stderr otherwise, and
// hands the code back so callers can return it.
int say(int code, const std::string &text) {
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
    return code;
}

// The root is the current folder, so this must run after change_to_program_folder; --user without
// a value keeps ServicePlan's default user.
ServicePlan plan_here(int argc, char **argv) {
    ServicePlan plan;
    plan.root = std::filesystem::current_path().string();
    plan.program = plan.root + "/quorl_p1_v1";
    bool present = false;
    if (const char *user = option_value(argc, argv, "--user", present))
        plan.user = user;
    return plan;
}

int archive_command(const char *option, const char *file, bool backup) {
    if (!file)
        return say(2, std::string("Usage: quorl_p1_v1 ") + option + " FILE\n");
    // The file is named from where the command was typed; the work happens in the install root.
    const std::string archive = std::filesystem::absolute(file).string();
    // Must come after the path is made absolute, since a relative file name refers to the folder
    // the command was typed in.
    platform::change_to_program_folder();
    try {
        if (backup) {
            const long n = write_backup(archive);
            return say(0, "Backed up " + std::to_string(n) + " files into " + archive + "\n");
        }
        const long n = restore_backup(archive);
        return say(0, "Restored " + std::to_string(n) + " files from " + archive + "\n");
    } catch (const std::exception &e) {
        return say(1, std::string(backup ? "Backup failed: " : "Restore refused: ") + e.what() + "\n");
    }
}

int service_command(int argc, char **argv, bool install) {
    // Checked before anything is changed, including the current folder.
    if (::geteuid() != 0)
        return say(1, std::string(install ? "Installing" : "Removing") +
                          " the system service needs root rights: run it again with sudo.\n");
    platform::change_to_program_folder();
    std::string report;
    try {
        const ServicePlan plan = plan_here(argc, argv);
        const int code = install ? install_service(plan, run_system_command, report)
                                 : remove_service(plan, run_system_command, report);
        return say(code, report);
    } catch (const std::exception &e) {
        return say(1, std::string("The service files could not be written: ") + e.what() + "\n");
    }
}

} // namespace

std::optional<int> run_service_command(int argc, char **argv) {
    bool present = false;
    if (const char *file = option_value(argc, argv, "--backup", present); present)
        return archive_command("--backup", file, true);
    if (const char *file = option_value(argc, argv, "--restore", present); present)
        return archive_command("--restore", file, false);
    // option_value's result is not needed here, only whether the option was given.
    option_value(argc, argv, "--install-service", present);
    if (present)
        return service_command(argc, argv, true);
    option_value(argc, argv, "--remove-service", present);
    if (present)
        return service_command(argc, argv, false);
    return std::nullopt;
}

} // namespace vv::service
