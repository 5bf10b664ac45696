#pragma once
// Advisory lock that serialises read-modify-write cycles of one data file
// between the processes and threads of the system. The lock lives in a small
// companion file (the data file's name with ".lck" appended), so it is not
// lost when the data file itself is replaced by a rename.
#include <string>
#include <string_view>

namespace vv::platform {

class FileLock {
public:
    // Blocks until the lock of `system_path` is held. Raises EInOutError when
    // the lock file cannot be created (its folder is missing, say).
    explicit FileLock(std::string_view system_path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace vv::platform
