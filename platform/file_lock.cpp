#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_error.h"
#include "platform/paths.h"

namespace vv::platform {

// flock() locks belong to the open file description, so two threads of one
// process that each open the lock file exclude each other as two processes do.
FileLock::FileLock(std::string_view system_path) {
    const std::string lock_path = native_path(std::string(system_path) + ".lck");
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw_io_error(lock_path);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int saved = errno;
        ::close(fd_);
        errno = saved;
        throw_io_error(lock_path);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}

} // namespace vv::platform
