#pragma once
// The one input/output error of the system. Raised by platform/ and
// foundation/ when a file cannot be opened, read, written or renamed, or when
// a data file ends early; it ends the operation that started it.
#include <stdexcept>
#include <string>

namespace vv {

class EInOutError : public std::runtime_error {
public:
    // `code` is the system error number (errno), 0 when there is none
    // (a truncated file, say). The message is the text users see.
    EInOutError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Raises EInOutError for the current errno, naming `what` (a path, usually).
[[noreturn]] void throw_io_error(const std::string& what);

} // namespace vv
