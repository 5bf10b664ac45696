#pragma once
// The path layer. Every data access of the system names its file with a
// relative path in the system's own form: components joined by backslashes,
// relative to the current folder, possibly starting with "..\..\..\..\" (the
// CGI programs' base). This layer turns such a path into a native one.
//
// Letter case: an existing file or folder is found whatever the letter case
// of any of its components; a component that does not exist yet keeps the
// case it was given (so a new file gets exactly the name the caller wrote).
//
// Folder steps: only backslashes (and forward slashes) in the path written by
// the program are folder steps. A name that comes from data (a resource name,
// an original file name) is put into a path with `component()`, which makes it
// one component whatever it holds; decode_component() gives the name back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vv::platform {

// Native path for a system path ("Data\ProgData\Configuration\INI\x.dat",
// "..\..\..\..\Data\Schedule\MonthlyData\Sch_y2003_m3"). Components that exist
// are matched case-insensitively (ASCII letters); "." and ".." components are
// kept as folder steps; empty components are dropped.
std::string native_path(std::string_view system_path);

// One path component made from data: bytes that would be a folder step or
// that the file system cannot hold ("/", "\", NUL, control bytes and "%") are
// written as "%" and two capital hexadecimal digits, and the names "." and
// ".." become "%2E" and "%2E%2E". Ordinary names are returned unchanged.
std::string component(std::string_view name);
// The name that component() encoded.
std::string decode_component(std::string_view encoded);

bool file_exists(std::string_view system_path);    // an existing regular file
bool folder_exists(std::string_view system_path);  // an existing folder
std::int64_t file_size(std::string_view system_path); // -1 when missing
// Modification time in seconds since 1970, -1 when missing.
std::int64_t file_mtime(std::string_view system_path);

// Whole-file access. read_file raises EInOutError when the file cannot be
// read; read_file_if_exists returns false for a missing file.
std::string read_file(std::string_view system_path);
bool read_file_if_exists(std::string_view system_path, std::string& bytes);

// Writes `bytes` to a temporary file beside the target, flushes it to disk and
// renames it over the target in one step, so that readers and a crash see
// either the old or the new file, never a part. Raises EInOutError.
void write_file_atomic(std::string_view system_path, std::string_view bytes);
// Whether a file name is one of write_file_atomic's temporary files (a part
// of a file being written, never data in its own right).
bool is_atomic_write_temporary(std::string_view name);

// Creates or truncates the file, writes `bytes` and flushes them to disk (the
// first half of a rewrite through a temporary file of a fixed name, such as a
// settings file's "F.tmp"). Raises EInOutError.
void write_file_synced(std::string_view system_path, std::string_view bytes);

// Copies the file at the native path `native_source` to `system_target`,
// which must not exist yet: the bytes go to a temporary file beside the
// target and are flushed to disk; only then does the copy take the target's
// name, and never over an existing file. A copy cut short therefore never
// appears under the target's name. Returns false, copying nothing, when the
// target exists already (another program took the name). Raises EInOutError.
bool copy_to_new_file(const std::string& native_source, std::string_view system_target);

// Renames `from` over `to` atomically (replacing `to`). Raises EInOutError.
void rename_replace(std::string_view from, std::string_view to);
// Removes a file; false when it was not there. Raises EInOutError on other failures.
bool remove_file(std::string_view system_path);
// Creates a folder and its missing parents. Raises EInOutError.
void make_folders(std::string_view system_path);
// Names of the entries of a folder (not "." or ".."), in no particular order;
// empty when the folder is missing.
std::vector<std::string> list_folder(std::string_view system_path);

// Makes the folder of the running program the current folder (the console
// does this at start). Returns that folder as a native path.
std::string change_to_program_folder();

// A native path with its symbolic links, "." and ".." resolved; false with
// errno set when some part of it does not exist.
bool real_path(const std::string& native, std::string& resolved);

} // namespace vv::platform
