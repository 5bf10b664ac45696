/*
 * Raises EInOutError with the current errno, its system text and the given name.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <cstring>

namespace vv {

void throw_io_error(const std::string& what) {
    const int code = errno;
    throw EInOutError(code, std::string(std::strerror(code)) + ": " + what);
}

} // namespace vv
