/*
 * Builds the systemd unit and logrotate texts for a ServicePlan and installs or removes them
 * through a RunCommand. install_service first checks the root, program path and user name. It then
 * makes sure the user exists, gives it Data, writes both files and has systemctl reload and enable
 * the unit. Each failing step sets report and returns 1, leaving earlier steps done.
 * remove_service runs the reverse steps, ignoring their exit codes, and always returns 0.
 */
#include "service/system_service.h"

#include <sys/stat.h>

#include <cctype>

#include "platform/paths.h"
#include "platform/process.h"

namespace vv::service {

namespace {

// A path the unit and logrotate files can hold in double quotes without any
// escaping: no quote, backslash, variable, specifier, wildcard or control byte.
bool plain_path(const std::string &path) {
    // Must be absolute: "/opt/site" and "/opt/my site" pass (spaces are fine inside the quotes),
    // "/opt/50%" fails on the percent sign.
    if (path.empty() || path.front() != '/')
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f ||
            std::string_view("\"\\$%*?[]`'").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

bool plain_user(const std::string &user) {
    // One to 32 bytes, each a letter, digit, '_' or '-'.
    if (user.empty() || user.size() > 32)
        return false;
    for (unsigned char c : user)
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    return true;
}

// No escaping is done, so only paths that pass plain_path may go through it.
std::string quoted(const std::string &path) {
    return "\"" + path + "\"";
}

std::string data_folder(const ServicePlan &plan) {
    return plan.root + "/Data";
}
std::string log_folder(const ServicePlan &plan) {
    return plan.root + "/Data/Server";
}

std::string service_unit() {
    return std::string(kServiceName) + ".service";
}

void write_text(const std::string &path, const std::string &text) {
    // chmod sets 0644 whatever the process umask gave; its result is not checked.
    platform::write_file_atomic(path, text);
    ::chmod(path.c_str(), 0644);
}

} // namespace

std::string unit_file(const ServicePlan &plan) {
    return plan.unit_folder + "/" + service_unit();
}
std::string logrotate_file(const ServicePlan &plan) {
    return plan.logrotate_folder + "/" + kServiceName;
}

// plan.root and plan.user go into the text unquoted, so install_service checks them with
// plain_path and plain_user before this is written. ReadWritePaths names Data so the server can
// still write there under ProtectSystem and ProtectHome.
std::string unit_text(const ServicePlan &plan) {
    return "[Unit]\n"
           "Description=Vuriruri-Veltrane intranet (" +
           plan.root +
           ")\n"
           "After=network-online.target\n"
           "Wants=network-online.target\n"
           "\n"
           "[Service]\n"
           "Type=simple\n"
           "User=" +
           plan.user +
           "\n"
           "Group=" +
           plan.user +
           "\n"
           "WorkingDirectory=" +
           plan.root +
           "\n"
           "# The port comes from Data/ProgData/Configuration/INI/server_config.dat.\n"
           "ExecStart=" +
           quoted(plan.program) +
           " --headless /r\n"
           "# Opens new log files after logrotate has moved them aside.\n"
           "ExecReload=/bin/kill -HUP $MAINPID\n"
           "Restart=on-failure\n"
           "RestartSec=5\n"
           "# Ports below 1024 (such as 80) without running as root.\n"
           "AmbientCapabilities=CAP_NET_BIND_SERVICE\n"
           "NoNewPrivileges=yes\n"
           "ProtectSystem=full\n"
           "ProtectHome=read-only\n"
           "ReadWritePaths=" +
           quoted(data_folder(plan)) +
           "\n"
           "PrivateTmp=yes\n"
           "\n"
           "[Install]\n"
           "WantedBy=multi-user.target\n";
}

// Lists the four log files one per line ahead of one shared block; sharedscripts runs postrotate
// once for all four, and its reload reaches the server as SIGHUP through the unit's ExecReload.
std::string logrotate_text(const ServicePlan &plan) {
    std::string files;
    for (const char *name : {"access_log", "error_log", "referer_log", "agent_log"})
        files += quoted(log_folder(plan) + "/" + name) + "\n";
    return files +
           "{\n"
           "    weekly\n"
           "    rotate 8\n"
           "    compress\n"
           "    delaycompress\n"
           "    missingok\n"
           "    notifempty\n"
           "    su " +
           plan.user + " " + plan.user +
           "\n"
           "    create 0644 " +
           plan.user + " " + plan.user +
           "\n"
           "    sharedscripts\n"
           "    postrotate\n"
           "        systemctl reload " +
           service_unit() +
           " >/dev/null 2>&1 || true\n"
           "    endscript\n"
           "}\n";
}

int run_system_command(const std::vector<std::string> &argv) {
    return platform::run_command(argv);
}

int install_service(const ServicePlan &plan, const RunCommand &run, std::string &report) {
    if (!plain_path(plan.root) || !plain_path(plan.program)) {
        report = "The install root \"" + plan.root +
                 "\" holds characters a service file cannot carry (quotes, backslashes, $, %, wildcards or "
                 "control characters): move it to a plain path first.\n";
        return 1;
    }
    if (!plain_user(plan.user)) {
        report = "\"" + plan.user + "\" is not a user name a service can run as.\n";
        return 1;
    }
    // id -u fails for an unknown user, and only then is useradd run; an existing user is kept as
    // it is.
    if (run({"id", "-u", plan.user}) != 0 &&
        run({"useradd", "--system", "--no-create-home", "--home-dir", plan.root, "--shell",
             "/usr/sbin/nologin", plan.user}) != 0) {
        report = "The user \"" + plan.user + "\" could not be created (useradd failed).\n";
        return 1;
    }
    // Recursive, so every file already under Data becomes the service user's.
    if (run({"chown", "-R", plan.user + ":" + plan.user, data_folder(plan)}) != 0) {
        report = "The Data folder could not be given to the user \"" + plan.user + "\" (chown failed).\n";
        return 1;
    }
    // write_text may throw; service_command reports that as the service files not being written.
    write_text(unit_file(plan), unit_text(plan));
    write_text(logrotate_file(plan), logrotate_text(plan));
    // Stops at the first failure, so enable is not tried when daemon-reload fails.
    if (run({"systemctl", "daemon-reload"}) != 0 ||
        run({"systemctl", "enable", "--now", service_unit()}) != 0) {
        report =
            "Wrote " + unit_file(plan) + " and " + logrotate_file(plan) +
            ", but systemctl could not enable and start the service: is systemd running on this computer?\n";
        return 1;
    }
    report = "The intranet now runs as the system service " + service_unit() + " (user \"" + plan.user +
             "\"), and starts whenever this computer starts.\n"
             "  status:  systemctl status " +
             service_unit() +
             "\n"
             "  remove:  " +
             plan.program + " --remove-service\n";
    return 0;
}

int remove_service(const ServicePlan &plan, const RunCommand &run, std::string &report) {
    // Exit codes are ignored, so removal goes on when the service was never installed or systemctl
    // fails.
    run({"systemctl", "disable", "--now", service_unit()});
    bool removed = platform::remove_file(unit_file(plan));
    // remove_file runs for both files because it comes first in the expression; removed is true
    // when either file was there.
    removed = platform::remove_file(logrotate_file(plan)) || removed;
    run({"systemctl", "daemon-reload"});
    report = removed ? "The system service " + service_unit() + " is stopped and removed; the data stays.\n"
                     : "There was no system service " + service_unit() + " to remove.\n";
    return 0;
}

} // namespace vv::service
