/*
 * Reads the computer name with gethostname, capped at 100 bytes, and gives the system's error text
 * on failure.
 */
#include "platform/host_name.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vv::platform {

bool host_name(std::string& name, std::string& error) {
    // The zeroed buffer and the spare last byte keep the name NUL-terminated even when it is
    // truncated.
    char text[101] = {};
    if (::gethostname(text, sizeof text - 1) != 0) {
        error = std::strerror(errno);
        return false;
    }
    name = text;
    return true;
}

} // namespace vv::platform
