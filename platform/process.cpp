/*
 * Starts child processes in two ways. run_command runs a command with this process's own streams
 * and environment and blocks until it ends. start_process launches a program with its three
 * standard streams on new pipes and returns the parent's ends in a ChildProcess. wait_process and
 * end_process then reap that child, with or without a time limit; end_process escalates from
 * SIGTERM to SIGKILL. Both use reap_now as their shared non-blocking check.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::platform {

int run_command(const std::vector<std::string>& argv) {
    if (argv.empty()) return 127;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0]. Any spawn failure is reported as 127, the same code
    // as a command that cannot be found.
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return 127;
    int status = 0;
    // A wait interrupted by a signal is retried; any other wait failure is also reported as 127.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    // A child ended by a signal maps above 128; for example, SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int start_process(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, const std::vector<std::string>& environment,
                  ChildProcess& child) {
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto close_all = [&] {
        for (int* p : {in, out, err}) {
            close_fd(p[0]);
            close_fd(p[1]);
        }
    };
    // O_CLOEXEC keeps these pipes out of every other exec. In this child only the dup2 copies on
    // 0, 1 and 2 survive, because dup2 does not copy the close-on-exec flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        int e = errno;
        close_all();
        return e;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        close_all();
        return rc;
    }
    // The parent drops the child's ends so that reading output or error reaches end-of-file once
    // the child exits, and the child sees end-of-file on its input when the parent closes input.
    close_fd(in[0]);
    close_fd(out[1]);
    close_fd(err[1]);
    child.pid = pid;
    child.input = in[1];
    child.output = out[0];
    child.error = err[0];
    return 0;
}

namespace {
bool reap_now(int pid) {
    int status;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // ECHILD counts as ended: there is no such child left to wait for.
    return r == pid || (r < 0 && errno == ECHILD);
}
} // namespace

bool wait_process(int pid, int timeout_ms) {
    if (timeout_ms < 0) {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return true;
    }
    // A pidfd becomes readable when the process ends. poll waits up to timeout_ms, and reap_now
    // then decides, so a timeout returns false.
    int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pfd >= 0) {
        pollfd p{pfd, POLLIN, 0};
        int r;
        do {
            r = ::poll(&p, 1, timeout_ms);
        } while (r < 0 && errno == EINTR);
        ::close(pfd);
        return reap_now(pid);
    }
    // No process descriptors: look every 10 ms.
    for (int waited = 0;; waited += 10) {
        // With timeout_ms 25 it checks at 0, 10, 20 and 30 ms, then returns false.
        if (reap_now(pid)) return true;
        if (waited >= timeout_ms) return false;
        ::usleep(10000);
    }
}

void end_process(int pid, int grace_ms) {
    if (pid <= 0) return;
    // An already reaped child gets no signal.
    if (reap_now(pid)) return;
    ::kill(pid, SIGTERM);
    if (wait_process(pid, grace_ms)) return;
    ::kill(pid, SIGKILL);
    wait_process(pid, -1);
}

std::string program_extensions() {
    const char* v = std::getenv("PATHEXT");
    return v ? std::string(v) : std::string(".EXE");
}

} // namespace vv::platform
