#pragma once
// The start-with-computer entry of the desktop session: an XDG autostart file
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart) that runs a
// command when the user's session starts.
#include <string>

namespace vv::platform {

// Native path of the entry called `name` (name + ".desktop").
std::string autostart_file(const std::string& name);
// Creates or replaces the entry; `command` is the Exec line as it is (already
// quoted). Raises EInOutError when the file cannot be written.
void set_autostart(const std::string& name, const std::string& command);
// Removes the entry; nothing happens when there is none. Raises EInOutError on
// other failures.
void remove_autostart(const std::string& name);
// `path` in double quotes for an Exec line, with the characters that line
// gives a meaning to (" ` $ \ %) escaped.
std::string exec_quoted(const std::string& path);

} // namespace vv::platform
