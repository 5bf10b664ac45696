/*
 * Writes and restores a gzip-compressed pax tar archive of the install root's Data folder.
 * write_backup walks Data and stores each folder with add_folder. It skips links and whatever
 * InstalledFiles excludes, and stores each remaining file through add_file. The archive goes to a
 * .tmp path that is renamed over the target only when complete. restore_backup reads the archive
 * twice through open_backup and for_each_entry. The first pass only checks every entry. The second
 * unpacks them into a Staging folder, after which folders are created and the staged files are
 * renamed into place. Every failure surfaces as BackupError or a filesystem exception.
 */
#include "service/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sockets.h"
#include "webserver/running_server.h"

namespace fs = std::filesystem;

namespace vv::service {

namespace {

// All paths here are relative to the current folder, which must be the install root; kData is both
// the folder walked and the first component every restored path must have.
constexpr const char *kData = "Data";
constexpr const char *kProgramFolder = "Data/Server/SvrRoot/cgi-bin/";
// Copy buffer size for reading files and unpacking entries, also given to libarchive as its read
// block size.
constexpr std::size_t kBlock = 64 * 1024;

bool ends_with(const std::string &s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What an install lays out anew: the manifest's files, the programs and
// templates of cgi-bin, and the manifest itself. Lock files, working copies
// (".tmp") and the parts of files being written are no data.
class InstalledFiles {
  public:
    // One path per line, empty lines skipped; a manifest that cannot be opened leaves the set
    // empty, so only the fixed rules of excluded() apply.
    InstalledFiles() {
        std::ifstream in(kInstallManifest);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                files_.insert(line);
    }
    // rel is spelled as the directory walk yields it, e.g. "Data/Server/SvrRoot/cgi-bin/x" matches
    // the prefix test; manifest lines only take effect when spelled the same way, relative to the
    // root.
    bool excluded(const std::string &rel) const {
        return rel.rfind(kProgramFolder, 0) == 0 || rel == kInstallManifest || ends_with(rel, ".lck") ||
               ends_with(rel, ".tmp") || platform::is_atomic_write_temporary(rel) || files_.count(rel) != 0;
    }

  private:
    std::set<std::string> files_;
};

using Archive = std::unique_ptr<archive, int (*)(archive *)>;

// Appends libarchive's last error text when it has one; never returns, so callers need no return
// after it.
[[noreturn]] void fail_archive(archive *a, const std::string &what) {
    const char *why = archive_error_string(a);
    throw BackupError(what + (why ? std::string(": ") + why : std::string()));
}

// Copies one file into the archive while its writers' lock (when it has one)
// is held, so a read-modify-write of the site is never caught half-way.
// False when the file went away since the folder was listed.
bool add_file(archive *a, const std::string &rel) {
    // The lock is taken only when a .lck file lies beside the file, and it is held until return,
    // covering the open, the header and every read.
    std::optional<platform::FileLock> lock;
    if (fs::exists(rel + ".lck"))
        lock.emplace(rel);
    // A file removed between listing and opening is skipped (false) rather than failing the
    // backup; any other open error is fatal.
    int fd = ::open(rel.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0)
        throw BackupError("Cannot read \"" + rel + "\": " + platform::error_text(errno));
    // The size in the header is fixed here; the loop reads exactly that many bytes, so a file that
    // shrinks meanwhile fails the backup and bytes appended later are not stored.
    struct stat st {};
    ::fstat(fd, &st);
    std::unique_ptr<archive_entry, void (*)(archive_entry *)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), rel.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    // Mode is set to 0644 for every file rather than copied from the disk; only the size and
    // modification time come from fstat.
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), st.st_size);
    archive_entry_set_mtime(e.get(), st.st_mtime, 0);
    if (archive_write_header(a, e.get()) != ARCHIVE_OK) {
        platform::close_fd(fd);
        fail_archive(a, "Cannot write \"" + rel + "\" into the backup");
    }
    std::vector<char> block(kBlock);
    off_t left = st.st_size;
    while (left > 0) {
        // Reads at most what is left, so a 150 KiB file takes three reads of 64, 64 and 22 KiB.
        ssize_t n = ::read(fd, block.data(), static_cast<std::size_t>(std::min<off_t>(left, kBlock)));
        if (n < 0 && errno == EINTR)
            continue;
        // n == 0 means end of file before st_size bytes were read; errno is saved first because
        // close_fd may change it.
        if (n <= 0) {
            const int e2 = errno;
            platform::close_fd(fd);
            throw BackupError("Cannot read \"" + rel +
                              "\": " + (n == 0 ? "it became shorter" : platform::error_text(e2)));
        }
        // Anything other than all n bytes accepted counts as a failed write.
        if (archive_write_data(a, block.data(), static_cast<std::size_t>(n)) != n) {
            platform::close_fd(fd);
            fail_archive(a, "Cannot write \"" + rel + "\" into the backup");
        }
        left -= n;
    }
    platform::close_fd(fd);
    return true;
}

// Folder entries carry only a path and mode 0755, so a restore can recreate folders that hold no
// files.
void add_folder(archive *a, const std::string &rel) {
    std::unique_ptr<archive_entry, void (*)(archive_entry *)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), rel.c_str());
    archive_entry_set_filetype(e.get(), AE_IFDIR);
    archive_entry_set_perm(e.get(), 0755);
    if (archive_write_header(a, e.get()) != ARCHIVE_OK)
        fail_archive(a, "Cannot write \"" + rel + "\" into the backup");
}

// A path of the archive that may be restored: relative, below Data/, made of
// plain names only.
bool safe_entry_path(const std::string &path) {
    // Rejects empty and absolute paths, e.g. "/etc/x"; "Data/../x" fails in the loop below and
    // "Other/x" fails on its first component.
    if (path.empty() || path.front() == '/')
        return false;
    const fs::path p(path);
    auto it = p.begin();
    // The first component must be exactly Data: "Data" and "Data/a/b" pass, "Database/x" does not.
    if (it == p.end() || it->string() != kData)
        return false;
    for (const fs::path &part : p) {
        const std::string s = part.string();
        if (s == ".." || s == ".")
            return false;
    }
    return true;
}

// A staging folder inside the root, removed with its contents at the end.
class Staging {
  public:
    // mkdtemp fills in the XXXXXX in place and creates the folder relative to the current folder,
    // so staging lies inside the install root next to Data.
    Staging() {
        std::string pattern = ".restore-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw BackupError("Cannot create a folder here: " + platform::error_text(errno));
        path_ = pattern;
    }
    // Errors are ignored because this destructor may run while a BackupError unwinds and must not
    // throw.
    ~Staging() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

void unpack_entry(archive *a, const std::string &target) {
    // O_NOFOLLOW makes the open fail when target is a symbolic link; O_TRUNC lets a path that
    // appears twice in the archive overwrite the earlier copy.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw BackupError("Cannot write \"" + target + "\": " + platform::error_text(errno));
    std::vector<char> block(kBlock);
    for (;;) {
        // Zero marks the end of this entry's data, not of the archive.
        la_ssize_t n = archive_read_data(a, block.data(), block.size());
        if (n == 0)
            break;
        if (n < 0) {
            platform::close_fd(fd);
            fail_archive(a, "The backup is damaged"); // cut short, say
        }
        // Loops until the whole block is written, since write may take fewer bytes than asked.
        for (la_ssize_t done = 0; done < n;) {
            ssize_t w = ::write(fd, block.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                const int e = errno;
                platform::close_fd(fd);
                throw BackupError("Cannot write \"" + target + "\": " + platform::error_text(e));
            }
            done += w;
        }
    }
    // close is checked too, because a write error may only be reported there.
    if (::close(fd) != 0)
        throw BackupError("Cannot write \"" + target + "\": " + platform::error_text(errno));
}

} // namespace

// Returns the number of files stored; folder entries are written but not counted.
long write_backup(const std::string &archive_path) {
    if (!fs::is_directory(kData))
        throw BackupError("There is no Data folder here: this is not an install root.");
    const InstalledFiles installed;
    // An existing archive at archive_path stays whole until the complete new one replaces it.
    const std::string temporary = archive_path + ".tmp";
    Archive a(archive_write_new(), archive_write_free);
    archive_write_add_filter_gzip(a.get());
    archive_write_set_format_pax_restricted(a.get());
    // Names are the system's own bytes (cp1252), stored as they are.
    archive_write_set_options(a.get(), "hdrcharset=BINARY");
    if (archive_write_open_filename(a.get(), temporary.c_str()) != ARCHIVE_OK)
        fail_archive(a.get(), "Cannot create \"" + archive_path + "\"");
    long files = 0;
    try {
        add_folder(a.get(), kData);
        // Iteration errors throw std::filesystem::filesystem_error, which the catch below treats
        // like BackupError: it removes the temporary file and rethrows.
        for (auto it = fs::recursive_directory_iterator(kData); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string rel = it->path().string();
            // Links are tested first because is_directory and is_regular_file follow them; a link
            // to a file or folder outside Data is therefore never stored.
            if (it->is_symlink())
                continue; // no links out of the root
            if (it->is_directory()) {
                add_folder(a.get(), rel);
            } else if (it->is_regular_file() && !installed.excluded(rel)) {
                if (add_file(a.get(), rel))
                    ++files;
            }
        }
        // The gzip stream is only finished by close, so the archive counts as written only when
        // close succeeds.
        if (archive_write_close(a.get()) != ARCHIVE_OK)
            fail_archive(a.get(), "Cannot write \"" + archive_path + "\"");
    } catch (...) {
        // Frees the archive, closing its file, before the temporary file is removed.
        a.reset();
        ::unlink(temporary.c_str());
        throw;
    }
    // The archive must be closed before its file is renamed into place.
    a.reset();
    if (::rename(temporary.c_str(), archive_path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temporary.c_str());
        throw BackupError("Cannot write \"" + archive_path + "\": " + platform::error_text(e));
    }
    return files;
}

namespace {

// Accepts any compression libarchive detects but only tar formats; restore opens the archive once
// for each pass because entries can only be read forward.
Archive open_backup(const std::string &archive_path) {
    Archive a(archive_read_new(), archive_read_free);
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), archive_path.c_str(), kBlock) != ARCHIVE_OK)
        fail_archive(a.get(), "\"" + archive_path + "\" is damaged or not a backup");
    return a;
}

// Walks the archive's entries, refusing the first that may not be restored;
// `each` gets every entry to restore (lock files are skipped).
void for_each_entry(archive *a, const std::string &archive_path,
                    const std::function<void(archive_entry *, const std::string &)> &each) {
    long entries = 0;
    for (;;) {
        archive_entry *e = nullptr;
        const int r = archive_read_next_header(a, &e);
        if (r == ARCHIVE_EOF)
            return;
        if (r != ARCHIVE_OK)
            fail_archive(a, "\"" + archive_path + "\" is damaged or not a backup");
        // Every header counts toward the limit, folders and skipped .lck entries included.
        if (++entries > kMaxRestoreEntries)
            throw BackupError("The backup holds more than " + std::to_string(kMaxRestoreEntries) +
                              " entries.");
        const char *name = archive_entry_pathname(e);
        const std::string path = name ? name : "";
        if (!safe_entry_path(path))
            throw BackupError("The backup holds \"" + path + "\", which is not a path below Data/.");
        const auto type = archive_entry_filetype(e);
        // Hard links and symbolic links are refused even when their own path is safe; devices,
        // fifos and other types are refused by type.
        if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (type != AE_IFREG && type != AE_IFDIR))
            throw BackupError("The backup holds \"" + path + "\", which is not a plain file or folder.");
        // Lock file entries are checked like the rest but never handed on, so a restore never
        // writes .lck files.
        if (!ends_with(path, ".lck"))
            each(e, path);
    }
}

} // namespace

long restore_backup(const std::string &archive_path) {
    if (!fs::is_directory(kData))
        throw BackupError("There is no Data folder here: this is not an install root.");
    // Refused while a server runs on this root, before anything is read.
    if (server_running_elsewhere())
        throw BackupError("The Vuriruri server runs on this install root: stop it before restoring.");

    // First the whole archive is read and checked, so that a hostile or
    // damaged one is refused before anything is written.
    {
        Archive a = open_backup(archive_path);
        // Stays false when the archive holds only lock files, or nothing at all.
        bool any = false;
        for_each_entry(a.get(), archive_path, [&](archive_entry *, const std::string &) {
            // This pass reads no data; a skip that fails is reported as a damaged archive.
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK)
                fail_archive(a.get(), "\"" + archive_path + "\" is damaged or not a backup");
            any = true;
        });
        if (!any)
            throw BackupError("The backup holds no data.");
    }

    // Then it is unpacked into a folder of its own, and only a whole unpacking
    // is moved into place.
    Staging staging;
    // Archive-relative paths of what was staged; they are also the target paths, because the
    // current folder is the install root.
    std::vector<std::string> files, folders;
    {
        Archive a = open_backup(archive_path);
        for_each_entry(a.get(), archive_path, [&](archive_entry *e, const std::string &path) {
            const std::string staged = staging.path() + "/" + path;
            if (archive_entry_filetype(e) == AE_IFDIR) {
                // Folders are recorded so that empty folders of the backup are created in the root
                // too.
                fs::create_directories(staged);
                folders.push_back(path);
            } else {
                // The parent is created here because an archive need not list a file's folders
                // before the file.
                fs::create_directories(fs::path(staged).parent_path());
                unpack_entry(a.get(), staged);
                files.push_back(path);
            }
        });
    }
    // The unpacked files reach the disk before they replace anything.
    if (int dir = ::open(staging.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::syncfs(dir);
        platform::close_fd(dir);
    }

    // The root changes only from here, after every entry has been staged; folders come first, then
    // each file is renamed over any file of the same path.
    for (const std::string &f : folders)
        fs::create_directories(f);
    for (const std::string &f : files) {
        fs::create_directories(fs::path(f).parent_path());
        if (::rename((staging.path() + "/" + f).c_str(), f.c_str()) != 0)
            throw BackupError("Cannot put back \"" + f + "\": " + platform::error_text(errno));
    }
    // Only files are counted, matching what write_backup reports.
    return static_cast<long>(files.size());
}

} // namespace vv::service
