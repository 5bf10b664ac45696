/*
 * Maps the system's backslash paths to native ones and provides whole-file operations on them;
 * every public function runs native_path first. native_path tries the exact spelling, then matches
 * existing components against folder entries regardless of case. component() and
 * decode_component() carry names from data as single components. Writes go through a flushed
 * temporary named target + ".~pid-counter" and reach the target name by rename, or by link when it
 * must not replace anything, so readers never see a partial file. Cleanup on failure restores
 * errno before raising.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "platform/ascii.h"
#include "platform/io_error.h"

namespace vv::platform {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Splits at both '\' and '/', dropping empty components: "..\Data\\x/" gives "..", "Data", "x". A
// leading separator leaves no empty part; native_path checks it separately.
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || is_separator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool name_exists(const std::string& native) {
    struct stat st;
    // lstat, so a symbolic link counts as an existing name even when its target is missing.
    return ::lstat(native.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` apart from letter case; the
// smallest such name when there are several, so the choice is stable.
bool find_ignoring_case(const std::string& folder, std::string_view name, std::string& found) {
    // An empty folder stands for the current folder.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        // Names are compared as bytes, so with "Data" and "DATA" both present "DATA" wins.
        if (equal_ignoring_case(candidate, name) && (!any || candidate < found)) {
            found.assign(candidate);
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

void append_component(std::string& path, std::string_view name) {
    // Adds a '/' unless the path is empty or already ends in one, so "/" plus "a" gives "/a".
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
}

void write_all(int fd, std::string_view bytes, const std::string& what) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than offered, so the loop continues from where it stopped; EINTR
    // retries with nothing written.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_io_error(what);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Creates or truncates `native`, writes `bytes` and flushes them to disk.
void write_synced_native(const std::string& native, std::string_view bytes) {
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw_io_error(native);
    // The descriptor is closed before rethrowing, and close's own result is checked at the end
    // because close can report a failed write.
    try {
        write_all(fd, bytes, native);
        if (::fsync(fd) != 0) throw_io_error(native);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) throw_io_error(native);
}

std::string temporary_beside(const std::string& native_target) {
    // The process id separates processes, and the atomic counter separates threads and calls
    // within one process, e.g. "x.dat.~4121-0".
    static std::atomic<unsigned> counter{0};
    return native_target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// Copies the open file `in` to a new file `native` and flushes it; closes both.
void copy_synced(int in, const std::string& native, const std::string& source) {
    // O_EXCL makes a leftover file of the same name fail the copy instead of being overwritten.
    const int out = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int saved = errno;
        ::close(in);
        errno = saved;
        throw_io_error(native);
    }
    try {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(in, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw_io_error(source);
            }
            if (n == 0) break;
            write_all(out, std::string_view(chunk, static_cast<std::size_t>(n)), native);
        }
        if (::fsync(out) != 0) throw_io_error(native);
    } catch (...) {
        ::close(in);
        ::close(out);
        throw;
    }
    ::close(in);
    if (::close(out) != 0) throw_io_error(native);
}

bool stat_native(std::string_view system_path, struct stat& st) {
    return ::stat(native_path(system_path).c_str(), &st) == 0;
}

} // namespace

std::string native_path(std::string_view system_path) {
    // Only a leading '/' makes a path absolute; a leading backslash is dropped as an empty
    // component and the path stays relative.
    const bool absolute = !system_path.empty() && system_path.front() == '/';
    const std::vector<std::string_view> parts = split_components(system_path);

    std::string exact = absolute ? "/" : "";
    for (std::string_view part : parts) append_component(exact, part);
    // A relative path with no components (empty, or only separators) becomes the current folder.
    if (exact.empty()) return ".";
    // Fast path: the spelling as given exists, which costs a single lstat.
    if (name_exists(exact)) return exact;

    // Walk the components, matching each existing one whatever its case. Once
    // a component is missing, the rest keep the case they were given.
    std::string path = absolute ? "/" : "";
    bool existing = true;
    std::string found;
    for (std::string_view part : parts) {
        std::string_view name = part;
        // "." and ".." are appended as given and never looked up. After the first missing
        // component, no more folders are read.
        if (existing && part != "." && part != "..") {
            std::string candidate = path;
            append_component(candidate, part);
            if (!name_exists(candidate)) {
                // Trace for "Data\ProgData" on a disk holding "data/progdata": "Data" is missing,
                // so "." is read and "data" found; "data/ProgData" is missing, so "data" is read
                // and "progdata" found, giving "data/progdata".
                if (find_ignoring_case(path, part, found))
                    name = found;
                else
                    existing = false;
            }
        }
        append_component(path, name);
    }
    return path;
}

// Only the two dot names and the listed bytes change; bytes above 127 pass as they are. "a/b%"
// becomes "a%2Fb%25".
std::string component(std::string_view name) {
    if (name == ".") return "%2E";
    if (name == "..") return "%2E%2E";
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F) {
            out += '%';
            append_hex(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string decode_component(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // A '%' counts only with two hex digits after it; otherwise it is kept, so "%4" and "%zz"
        // come back unchanged.
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int hi = hex_digit_value(encoded[i + 1]), lo = hex_digit_value(encoded[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += encoded[i];
    }
    return out;
}

bool file_exists(std::string_view system_path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts; any stat failure counts as
    // missing.
    return stat_native(system_path, st) && S_ISREG(st.st_mode);
}

bool folder_exists(std::string_view system_path) {
    struct stat st;
    return stat_native(system_path, st) && S_ISDIR(st.st_mode);
}

std::int64_t file_size(std::string_view system_path) {
    struct stat st;
    return stat_native(system_path, st) ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::int64_t file_mtime(std::string_view system_path) {
    struct stat st;
    return stat_native(system_path, st) ? static_cast<std::int64_t>(st.st_mtime) : -1;
}

namespace {

// Reads the whole of an open file; closes it.
std::string read_all(int fd, const std::string& what) {
    // Reserves from fstat only for regular files of positive size; files that report size 0 are
    // still read to their end.
    std::string bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            throw_io_error(what);
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string read_file(std::string_view system_path) {
    const std::string native = native_path(system_path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw_io_error(native);
    return read_all(fd, native);
}

bool read_file_if_exists(std::string_view system_path, std::string& bytes) {
    const std::string native = native_path(system_path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR, where a component of the path is a file, also counts as missing; other failures
        // raise.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw_io_error(native);
    }
    bytes = read_all(fd, native);
    return true;
}

void write_file_synced(std::string_view system_path, std::string_view bytes) {
    write_synced_native(native_path(system_path), bytes);
}

bool is_atomic_write_temporary(std::string_view name) {
    // "<target>.~<pid>-<counter>"
    const std::size_t mark = name.rfind(".~");
    if (mark == std::string_view::npos) return false;
    const std::string_view tail = name.substr(mark + 2);
    const std::size_t dash = tail.find('-');
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

void write_file_atomic(std::string_view system_path, std::string_view bytes) {
    const std::string target = native_path(system_path);
    const std::string temp = temporary_beside(target);
    try {
        // If either step fails the temporary is removed before rethrowing; after a successful
        // rename it no longer exists under that name.
        write_synced_native(temp, bytes);
        if (::rename(temp.c_str(), target.c_str()) != 0) throw_io_error(target);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

bool copy_to_new_file(const std::string& native_source, std::string_view system_target) {
    const std::string target = native_path(system_target);
    const int in = ::open(native_source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw_io_error(native_source);
    const std::string temp = temporary_beside(target);
    try {
        // copy_synced closes `in` on every path, so neither handler here closes it.
        copy_synced(in, temp, native_source);
        // link() gives the whole copy the target's name only when that name
        // is free; rename() would replace a file another program stored.
        if (::link(temp.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) {
                ::unlink(temp.c_str());
                return false;
            }
            throw_io_error(target);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    ::unlink(temp.c_str());
    return true;
}

void rename_replace(std::string_view from, std::string_view to) {
    const std::string source = native_path(from), target = native_path(to);
    // rename replaces the target in one step; both names appear in the message.
    if (::rename(source.c_str(), target.c_str()) != 0) throw_io_error(source + " -> " + target);
}

bool remove_file(std::string_view system_path) {
    const std::string native = native_path(system_path);
    if (::unlink(native.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    // throw_io_error never returns, so no return follows.
    throw_io_error(native);
}

void make_folders(std::string_view system_path) {
    const std::string native = native_path(system_path);
    // Creates each prefix that ends just before a '/', then the whole path. Starting at 1 skips
    // the empty prefix of an absolute path.
    for (std::size_t i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/') continue;
        const std::string prefix = native.substr(0, i);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) throw_io_error(prefix);
    }
    // mkdir also gives EEXIST when a file already has the name, so the last check reports that
    // case as ENOTDIR.
    if (!folder_exists(native)) {
        errno = ENOTDIR;
        throw_io_error(native);
    }
}

std::vector<std::string> list_folder(std::string_view system_path) {
    std::vector<std::string> names;
    const std::string native = native_path(system_path);
    DIR* dir = ::opendir(native.c_str());
    if (!dir) {
        // A missing folder, or a path through a file, gives an empty list.
        if (errno == ENOENT || errno == ENOTDIR) return names;
        throw_io_error(native);
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string change_to_program_folder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the result is built from its returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) throw_io_error("/proc/self/exe");
    std::string folder(buffer, static_cast<std::size_t>(n));
    // Cuts at the last '/', but keeps "/" when the program sits in the root: "/opt/vv/console"
    // gives "/opt/vv".
    folder.erase(folder.find_last_of('/') == 0 ? 1 : folder.find_last_of('/'));
    if (::chdir(folder.c_str()) != 0) throw_io_error(folder);
    return folder;
}

bool real_path(const std::string& native, std::string& resolved) {
    // With a null buffer realpath allocates the result, which is released with free after copying.
    char* r = ::realpath(native.c_str(), nullptr);
    if (!r) return false;
    resolved = r;
    std::free(r);
    return true;
}

} // namespace vv::platform
