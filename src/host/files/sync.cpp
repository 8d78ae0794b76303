/*
 * Opens a path just long enough to fsync it; a file and a directory differ only in the open flags,
 * and O_DIRECTORY makes any other kind of file fail.
 */
#include "host/files/sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/internal/dos_errno.h"

namespace host {

namespace {

void Sync(const std::string& hostPath, int flags) {
  int fd = open(hostPath.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw HostOperationError(errno, Access::Write, hostPath);
  int r = fsync(fd);
  // Taken before close, which may change errno.
  int error = errno;
  close(fd);
  if (r != 0) throw HostOperationError(error, Access::Write, hostPath);
}

}  // namespace

void SyncFile(const std::string& hostPath) {
  Sync(hostPath, O_RDONLY);
}
void SyncDirectory(const std::string& hostPath) {
  Sync(hostPath, O_RDONLY | O_DIRECTORY);
}

}  // namespace host
