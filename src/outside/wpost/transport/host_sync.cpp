/*
 * Flushes a file or a directory by opening it, calling fsync and throwing HostError when either
 * fails.
 */
#include "outside/wpost/transport/host_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "outside/wpost/transport/host_error.h"

namespace wpost {

bool HostError::DiskFull() const {
  return errnum == ENOSPC || errnum == EDQUOT;
}
bool HostError::ReadOnly() const {
  return errnum == EACCES || errnum == EPERM || errnum == EROFS;
}

namespace {

void Sync(const std::string& hostPath, int flags) {
  int fd = open(hostPath.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw HostError(errno, "open " + hostPath);
  int r = fsync(fd);
  // Saved before close, which may change errno.
  int error = errno;
  close(fd);
  if (r != 0) throw HostError(error, "fsync " + hostPath);
}

}  // namespace

void SyncFile(const std::string& hostPath) {
  Sync(hostPath, O_RDONLY);
}
void SyncDirectory(const std::string& hostPath) {
  // A rename is an entry in the directory, so the directory needs a flush of its own; O_DIRECTORY
  // makes the open fail on anything else.
  Sync(hostPath, O_RDONLY | O_DIRECTORY);
}

}  // namespace wpost
