#pragma once
// Marks that one process holds a role for a folder tree (the web server of an
// install root): an exclusive lock on a small file that also carries a short
// text for others to read (the port). The system releases the lock when the
// holder ends, even when it is killed, so a stale file never blocks anyone.
#include <optional>
#include <string>

namespace vv::platform {

class InstanceLock {
  public:
    // Takes the lock of the file `native_path` when no other holder has it;
    // held() tells whether it did, taken_by_another() whether another holder
    // was the reason (the file may also not be creatable). Never blocks.
    explicit InstanceLock(const std::string &native_path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    bool held() const { return fd_ >= 0; }
    bool taken_by_another() const { return taken_; }
    // Replaces the file's text (only while held). The text is a courtesy to
    // readers: a failed write leaves it empty and changes nothing else.
    void set_text(const std::string &text);

  private:
    int fd_ = -1;
    bool taken_ = false;
};

// The text of the lock file while another open of it holds the lock; nullopt
// when nobody holds it (or the file does not exist).
std::optional<std::string> instance_lock_holder(const std::string &native_path);

} // namespace vv::platform
