#pragma once
// Child processes with their three standard streams on pipes, as the web
// server runs its CGI programs.
#include <string>
#include <vector>

namespace vv::platform {

struct ChildProcess {
    int pid = -1;
    int input = -1;   // write end of the child's standard input
    int output = -1;  // read end of its standard output
    int error = -1;   // read end of its standard error
};

// Starts `program` with `args` (argv[1..]) in folder `folder`, with exactly
// the environment `environment` (NAME=value entries). Returns 0 and fills
// `child`, or the error number (no pipe is left open then). The pipes are
// private to this child: other children never inherit them.
int start_process(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, const std::vector<std::string>& environment,
                  ChildProcess& child);

// Waits up to `timeout_ms` (-1: without limit) for the child to end and reaps
// it. True when it has ended.
bool wait_process(int pid, int timeout_ms);
// Ends a child: SIGTERM, up to `grace_ms` for it to go, then SIGKILL; always
// reaps it.
void end_process(int pid, int grace_ms);

void close_fd(int& fd);  // closes and sets -1; nothing for -1

// Runs a system command (argv[0] looked up in PATH) with this process's
// standard streams and environment, and waits for it. Returns its exit code,
// 127 when it could not be started, 128 + the signal when a signal ended it.
int run_command(const std::vector<std::string>& argv);

// The program search extensions: PATHEXT's entries when the variable is set,
// else ".EXE".
std::string program_extensions();

} // namespace vv::platform
