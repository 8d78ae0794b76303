// Deleting, renaming and making entries: KILL, NAME, MKDIR and RMDIR.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/dos_names.h"
#include "host/files/dosfs.h"
#include "host/files/internal/dos_errno.h"
#include "host/files/internal/dosfs_impl.h"

namespace host {
namespace {

// Deletes, renames and makes entries for DOS paths. Each public method has Locate turn its path
// into a HostLocation, runs checks that throw a DosError before the disk is touched, and then
// makes the system call, whose errno becomes a DOS code. RequireDirectory comes before a check of
// `exists`, so that a missing directory is reported as such and not as a missing file. Kill hands
// wildcard names to KillMatching, and Rename ends in RenameWithoutReplacing.
void RequireExisting(const HostLocation& loc) {
  RequireDirectory(loc);
  if (!loc.exists) throw DosError(dos::kFileNotFound, loc.path + ": no such file");
}

void RequireNewName(const HostLocation& loc) {
  if (loc.nameIsDos && !IsValidNewName(loc.name))
    throw DosError(dos::kBadFileName, loc.path + ": not a DOS file name");
}

void Unlink(const std::string& path) {
  if (unlink(path.c_str()) != 0)
    throw HostError(DosCodeForErrno(errno, Access::Write), errno, path);
}

// Every regular file of the directory whose 8.3 name matches the pattern; 53 when none does.
void KillMatching(const HostLocation& loc) {
  DIR* dir = opendir(loc.parent.c_str());
  if (!dir) throw HostError(DosCodeForErrno(errno, Access::Read, true), errno, loc.parent);
  // Paths are gathered first and unlinked after closedir, as removing entries while readdir walks
  // the directory could disturb the walk.
  std::vector<std::string> victims;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Skipping dot names keeps "*.*" from deleting the temporary file of a replacement still being
    // written.
    if (name[0] == '.' || !FitsDos83(name) || !MatchesDosPattern(loc.name, name)) continue;
    const std::string path = JoinHostPath(loc.parent, name);
    struct stat st;
    // lstat does not follow links, so a wildcard passes over symbolic links, whereas Kill with a
    // plain name removes the link itself.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) victims.push_back(path);
  }
  closedir(dir);
  if (victims.empty()) throw DosError(dos::kFileNotFound, loc.path + ": no file matches");
  // The first failure throws: files before it are gone, those after it remain.
  for (const std::string& path : victims) Unlink(path);
}

// rename(2) that never replaces: where the file system cannot refuse a taken name by itself,
// a hard link claims the new name first and the old one is then removed.
void RenameWithoutReplacing(const std::string& from, const std::string& to, bool isDirectory) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  // EINVAL means that the file system does not know the flag, ENOSYS that the kernel lacks the
  // call. Any other error, a taken name included, goes straight to the throw at the end.
  if (err == EINVAL || err == ENOSYS) {
    if (!isDirectory) {
      if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return;
        err = errno;
        // The old name could not be removed, so the new one is given back and the file is not left
        // with two names. `err` was saved first because this unlink may change errno.
        unlink(to.c_str());
        throw HostError(DosCodeForErrno(err, Access::Write), err, from);
      }
      err = errno;
    }
    if (err != EEXIST && (isDirectory || err == EPERM || err == EOPNOTSUPP)) {
      // Neither kind of refusal is on offer here (a directory, or no hard links): look first.
      struct stat st;
      if (lstat(to.c_str(), &st) == 0) throw DosError(dos::kFileExists, to + ": name taken");
      if (rename(from.c_str(), to.c_str()) == 0) return;
      err = errno;
    }
  }
  throw HostError(DosCodeForErrno(err, Access::Write), err, to);
}

}  // namespace

void DosFs::Kill(std::string_view dosPath) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  if (HasWildcards(loc.name)) return KillMatching(loc);
  RequireExisting(loc);
  struct stat st;
  if (lstat(loc.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw DosError(dos::kPathFileAccess, loc.path + ": a directory");
  Unlink(loc.path);
}

void DosFs::Rename(std::string_view from, std::string_view to) {
  const HostLocation source = impl_->Locate(from);
  const HostLocation target = impl_->Locate(to);
  RequireExisting(source);
  RequireDirectory(target);
  // The lookup ignores case, so this also refuses a name that differs from an existing one only in
  // its capitals, which the kernel's own check would let through.
  if (target.exists) throw DosError(dos::kFileExists, target.path + ": name taken");
  RequireNewName(target);
  struct stat st;
  const bool isDirectory = lstat(source.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  RenameWithoutReplacing(source.path, target.path, isDirectory);
}

void DosFs::MkDir(std::string_view dosPath) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  if (loc.exists) throw DosError(dos::kPathFileAccess, loc.path + ": already there");
  RequireNewName(loc);
  if (mkdir(loc.path.c_str(), kNewDirectoryMode) != 0)
    throw HostError(DosCodeForErrno(errno, Access::Write), errno, loc.path);
  chmod(loc.path.c_str(), kNewDirectoryMode);  // a umask may have narrowed it
}

void DosFs::RmDir(std::string_view dosPath) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  struct stat st;
  if (!loc.exists || lstat(loc.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DosError(dos::kPathNotFound, loc.path + ": no such directory");
  if (rmdir(loc.path.c_str()) != 0) {
    const int err = errno;
    // rmdir may report a directory that is not empty with either errno; without this case EEXIST
    // would come out as "file exists" (58).
    throw HostError(err == ENOTEMPTY || err == EEXIST ? dos::kPathFileAccess
                                                      : DosCodeForErrno(err, Access::Write),
                    err, loc.path);
  }
}

}  // namespace host
