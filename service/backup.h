#pragma once
// Backing up and restoring an install root's data in one archive (.tar.gz):
// everything below Data/ that is data or settings, leaving out what an
// install lays out anew (programs, templates, the pictures and pages of the
// installation set, listed in the install manifest).
#include <stdexcept>
#include <string>

namespace vv::service {

// A backup or restore that could not be done; what() says why, for a person.
struct BackupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The install manifest, below the install root: one installed file a line.
inline constexpr const char *kInstallManifest = "Data/ProgData/install_manifest.txt";
// A restore refuses archives with more entries than this.
inline constexpr long kMaxRestoreEntries = 50000;

// Both work on the install root that is the current folder, as the console
// does; archive paths are native.

// Writes the archive `archive_path` (replaced through a temporary file) of
// the data below Data/. Each file that its writers lock is read under
// that lock, so a file is never caught in the middle of a change. Returns the
// number of files stored. Raises BackupError.
long write_backup(const std::string &archive_path);

// Puts the files of `archive_path` back into the install root. The whole archive is
// checked and unpacked into a folder of its own first: an archive that is
// damaged, holds an absolute path, a ".." step, a link, anything outside Data/
// or too many entries is refused, and the root stays as it was. Files of the
// root that the archive does not hold are left alone. Returns the number of
// files restored. Raises BackupError.
long restore_backup(const std::string &archive_path);

} // namespace vv::service
