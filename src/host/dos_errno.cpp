/*
 * Translates host errno values into DOS error codes and wraps them in exceptions. One table serves
 * calls that take a path, the other serves reads, writes and the like on an open file.
 */
#include "host/dos_errno.h"

#include <cerrno>
#include <cstring>

namespace host {

// ENOENT does not say which part of the path is absent, so the caller passes directoryMissing.
// Refused permission also depends on the caller: the code differs between write access and other
// access.
int DosCodeForErrno(int err, Access access, bool directoryMissing) {
  switch (err) {
    case ENOENT:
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

// Unlike the path table, this one reports refused permission the same way whatever the access.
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
    default:
      return dos::kDeviceIo;
  }
}

DosError HostError(int code, int err, const std::string& hostPath) {
  std::string what = hostPath;
  // An err of 0 leaves the text as the path alone.
  if (err != 0) what += std::string(": ") + std::strerror(err);
  return DosError(code, what);
}

}  // namespace host
