// Rewriting a whole file so that a crash leaves the old or the new one, never half of one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_errno.h"
#include "host/dos_names.h"
#include "host/dosfs.h"
#include "host/dosfs_impl.h"

namespace host {
namespace {

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw HostError(DosCodeForIoErrno(errno), errno, path);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
}

void SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; only its durability is less certain
  fsync(fd);
  close(fd);
}

}  // namespace

void DosFs::WriteFileAtomically(std::string_view dosPath, std::string_view contents, int mode) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  struct stat st;
  if (loc.exists && (stat(loc.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
    throw DosError(dos::kPathFileAccess, loc.path + ": not a regular file");
  if (!loc.exists && loc.nameIsDos && !IsValidNewName(loc.name))
    throw DosError(dos::kBadFileName, loc.path + ": not a DOS file name");

  // The leading dot keeps the temporary file out of every directory search.
  std::string temp = JoinHostPath(loc.parent, "." + loc.name + ".XXXXXX");
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw HostError(DosCodeForErrno(errno, Access::Write), errno, loc.path);
  try {
    if (fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0)
      throw HostError(DosCodeForErrno(errno, Access::Write), errno, temp);
    WriteAll(fd, contents, temp);
    if (fsync(fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, temp);
    const int fdToClose = fd;
    fd = -1;
    if (close(fdToClose) != 0) throw HostError(DosCodeForIoErrno(errno), errno, temp);
    if (rename(temp.c_str(), loc.path.c_str()) != 0)
      throw HostError(DosCodeForErrno(errno, Access::Write), errno, loc.path);
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    throw;
  }
  SyncDirectory(loc.parent);
}

}  // namespace host
