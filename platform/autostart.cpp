/*
 * Creates and removes XDG autostart entries. The folder comes from XDG_CONFIG_HOME, or else HOME.
 * set_autostart creates any missing folders, writes the entry to a ".tmp" file beside it, flushes
 * it and renames it over the target, so a session start sees either the old entry or the new one.
 * Each failure is raised through throw_io_error with errno restored after the cleanup calls, so
 * the message names the original cause.
 */
#include "platform/autostart.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io_error.h"

namespace vv::platform {
namespace {

// XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise HOME + "/.config" is used,
// and with HOME unset too the base is "/.config".
std::string autostart_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/autostart";
}

void make_folder_chain(const std::string& folder) {
    // Creates each prefix that ends just before a '/', then the whole path. Starting at 1 skips
    // the empty prefix of an absolute path. For "/h/.config/autostart" this makes "/h",
    // "/h/.config" and "/h/.config/autostart"; prefixes that exist (EEXIST) are passed over.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            const std::string part = folder.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) throw_io_error(part);
        }
    }
}

} // namespace

std::string autostart_file(const std::string& name) { return autostart_folder() + "/" + name + ".desktop"; }

std::string exec_quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

void set_autostart(const std::string& name, const std::string& command) {
    make_folder_chain(autostart_folder());
    const std::string target = autostart_file(name);
    const std::string temp = target + ".tmp";
    const std::string body = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + command +
                             "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw_io_error(temp);
    const ssize_t n = ::write(fd, body.data(), body.size());
    // A single write call: a short write counts as a failure and is not retried. fsync runs only
    // when the whole body was written.
    const bool ok = n == static_cast<ssize_t>(body.size()) && ::fsync(fd) == 0;
    // Saved before close, which can change errno. When no error number is set (a short write), EIO
    // is reported instead.
    const int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved ? saved : EIO;
        throw_io_error(temp);
    }
    // rename replaces an existing entry in one step; on failure the temporary file is removed and
    // errno is put back for the message.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        errno = e;
        throw_io_error(target);
    }
}

void remove_autostart(const std::string& name) {
    const std::string target = autostart_file(name);
    // A missing entry (ENOENT) counts as already removed.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) throw_io_error(target);
}

} // namespace vv::platform
