/*
 * InstanceLock opens the file and tries a non-blocking exclusive flock. The holder keeps the
 * descriptor open while it holds the role and may write a short text into the file. Readers call
 * instance_lock_holder, which tries a shared lock instead. If that succeeds nobody holds the file,
 * so the lock is dropped at once and nullopt returned; if it fails, up to 64 bytes of the holder's
 * text are returned.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"

namespace vv::platform {

namespace {

// Retries only on EINTR; any other failure returns false with flock's errno left in place
// (EWOULDBLOCK when another open holds the lock).
bool try_flock(int fd, int operation) {
    while (::flock(fd, operation | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

InstanceLock::InstanceLock(const std::string &native_path) {
    fd_ = ::open(native_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0 && !try_flock(fd_, LOCK_EX)) {
        // Read straight after the failed flock; an open failure never sets taken_.
        taken_ = errno == EWOULDBLOCK;
        close_fd(fd_);
    }
}

InstanceLock::~InstanceLock() {
    close_fd(fd_);
}

void InstanceLock::set_text(const std::string &text) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0)
        return;
    // Truncate first, then write at offset 0, so shorter new text leaves no tail of the old one;
    // the write result is not checked.
    [[maybe_unused]] ssize_t n = ::pwrite(fd_, text.data(), text.size(), 0);
}

std::optional<std::string> instance_lock_holder(const std::string &native_path) {
    int fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    if (try_flock(fd, LOCK_SH)) {
        ::flock(fd, LOCK_UN);
    } else {
        // Text past 64 bytes is not returned.
        char buf[64];
        ssize_t n = ::pread(fd, buf, sizeof buf, 0);
        text = std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    close_fd(fd);
    return text;
}

} // namespace vv::platform
