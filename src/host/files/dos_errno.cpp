/*
 * Turns a failed system call's errno into the DOS code a DosError carries, and builds that error.
 * One table serves failures on a path, the other failures on an already open descriptor, as
 * HostFile uses it. The errno and path travel along with the code, so the system's reason is not
 * lost in the coarser DOS number.
 */
#include "host/files/internal/dos_errno.h"

#include <cerrno>
#include <cstring>

namespace host {

int DosCodeForErrno(int err, Access access, bool directoryMissing) {
  switch (err) {
    case ENOENT:
      // ENOENT is the same for a missing file and a missing directory, so the caller's flag
      // decides: 76 if set, otherwise 53.
      return directoryMissing ? dos::kPathNotFound : dos::kFileNotFound;
    case ENOTDIR:
      return dos::kPathNotFound;
    case EEXIST:
      return dos::kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      // The same refusal gives 70 for a write and 75 for other access.
      return access == Access::Write ? dos::kPermissionDenied : dos::kPathFileAccess;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyFiles;
    case EXDEV:
      return dos::kRenameAcrossDisks;
    case ENAMETOOLONG:
    case EILSEQ:
      return dos::kBadFileName;
    case EIO:
      return dos::kDiskMedia;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return dos::kDiskNotReady;
    default:
      return dos::kPathFileAccess;  // EISDIR, ENOTEMPTY, ELOOP, EBUSY, ...
  }
}

int DosCodeForIoErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskFull;
    case EBADF:
      return dos::kBadFileNumber;
    case EROFS:
    case EACCES:
    case EPERM:
      return dos::kPermissionDenied;
    case EIO:
      return dos::kDiskMedia;
    case EISDIR:  // a directory read as a file, as opening it as one is
      return dos::kPathFileAccess;
    default:
      // Unlisted errors give 57 here, not the path table's 75.
      return dos::kDeviceIo;
  }
}

namespace {

std::string WithReason(const std::string& path, int err) {
  // Zero means no host call failed, so no system reason is added.
  return err != 0 ? path + ": " + std::strerror(err) : path;
}

}  // namespace

DosError::DosError(int c, int err, const std::string& path)
    : std::runtime_error(WithReason(path, err)), code(c), hostErrno(err), hostPath(path) {}

// The caller has already chosen the code, so a printer's ENOSPC can stay 25 instead of becoming
// 61.
DosError HostError(int code, int err, const std::string& hostPath) {
  return DosError(code, err, hostPath);
}

DosError HostOperationError(int err, Access access, const std::string& hostPath) {
  DosError error(DosCodeForErrno(err, access), err, hostPath);
  error.hostOperation = true;
  return error;
}

}  // namespace host
