/*
 * Puts failures into words, a sentence for the screen and a short form for the status log.
 * DescribeFailure picks the table: the host's errno for a host operation, else the DOS code.
 * Callers that hold a bare errno go to the host table directly.
 */
#include "outside/wpost/transport/failure_text.h"

#include <cerrno>
#include <cstring>

namespace wpost {

namespace {

FailureText DescribeDosCode(int code) {
  namespace dos = host::dos;
  switch (code) {
    case dos::kDiskFull:
      return {"the disk is full", "disk full"};
    case dos::kPermissionDenied:
    case dos::kPathFileAccess:
      return {"it may not be written (read-only)", "read-only"};
    case dos::kFileNotFound:
      return {"a file is missing", "not found"};
    case dos::kPathNotFound:
      return {"a directory is missing", "no directory"};
    case dos::kDiskNotReady:
      return {"the drive is not ready", "not ready"};
    case dos::kTooManyFiles:
      return {"too many files are open", "too many"};
    case dos::kFileExists:
      return {"no free file name is left", "no free name"};
    default:
      // An unlisted code keeps its number in both texts; "error " takes six of the log's 12
      // characters and leaves six for the digits.
      return {"DOS error " + std::to_string(code), "error " + std::to_string(code)};
  }
}

}  // namespace

FailureText DescribeHostReason(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return {"the disk is full", "disk full"};
    case EACCES:
    case EPERM:
    case EROFS:
      return {"it may not be written (read-only)", "read-only"};
    case EFBIG:
      return {"it is too large", "too large"};
    case ENOENT:
      return {"it is not there", "not found"};
    default:
      // The text of strerror is copied into the result here, so a later call that reuses its
      // buffer cannot change it.
      return {std::strerror(errnum), "error " + std::to_string(errnum)};
  }
}

FailureText DescribeFailure(const host::DosError& error) {
  return error.hostOperation ? DescribeHostReason(error.hostErrno) : DescribeDosCode(error.code);
}

}  // namespace wpost
