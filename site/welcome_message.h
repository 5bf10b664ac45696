#pragma once
// The welcome message of server_config.dat (key WMessage) is stored on one
// line in the form encoding: "+" is a space, "%%" a "%", "%XX" that byte.
#include <string>

namespace vv::site {

std::string decode_welcome_message(const std::string& text);

} // namespace vv::site
