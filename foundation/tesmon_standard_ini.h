#pragma once
// The keyed settings store: one process-wide current file whose pairs are held
// in memory. A caller always selects before it reads or writes. Paths are
// system paths (platform/paths.h). Not thread-safe: one thread at a time.
#include <string>

namespace vv {

// Makes `path` the current file; selecting the current path again does
// nothing (no reload). A missing file is created empty. Raises EInOutError
// when the file cannot be created or read (the path stays current).
void select_settings_file(const std::string& path);
bool settings_file_selected();
// Value of key `name` (capital and small letters alike); empty when absent.
std::string read_setting(const std::string& name);
// Sets key `name` to `value` on disk and in memory; the pair moves to the end
// of the file. The file is replaced atomically. A value holding CR or LF is
// refused with std::invalid_argument and nothing changes. Raises EInOutError.
void write_setting(const std::string& name, const std::string& value);

// Forgets the current file so that the next selection reads the disk again
// (tests and the console's reload use it).
void reset_settings_store();

// select_settings_file(path) + read_setting(name).
std::string setting_in(const std::string& path, const std::string& name);

} // namespace vv
