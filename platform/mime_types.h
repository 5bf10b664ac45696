#pragma once
// The system's content-type registrations: extension (small letters, no dot)
// and type, in registration order. Read from /etc/mime.types, followed by a
// built-in table of the types a web site needs, so that the list is useful on
// a machine without that file. Callers keep the first registration of an
// extension.
#include <string>
#include <utility>
#include <vector>

namespace vv::platform {

std::vector<std::pair<std::string, std::string>> content_type_registrations(
    const std::string& mime_types_file = "/etc/mime.types");

} // namespace vv::platform
