/*
 * Turns a failure into two texts, a sentence for the screen and a few words for the status log.
 * DescribeFailure finds out at run time what kind of exception it holds and passes DOS and host
 * errors to their own describers, which choose by error code.
 */
#include "outside/wpost/session/failure_text.h"

#include <cerrno>
#include <cstring>

namespace wpost {

FailureText DescribeDosError(const host::DosError& error) {
  namespace dos = host::dos;
  switch (error.code) {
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
      // The number is kept in both texts, so a code without wording of its own can still be told
      // apart.
      return {"DOS error " + std::to_string(error.code), "error " + std::to_string(error.code)};
  }
}

FailureText DescribeHostError(const HostError& error) {
  if (error.DiskFull()) return {"the disk is full", "disk full"};
  if (error.ReadOnly()) return {"it may not be written (read-only)", "read-only"};
  // What DiskFull and ReadOnly do not claim is told by errno; the rest gets the system's own
  // message.
  if (error.errnum == EFBIG) return {"it is too large", "too large"};
  if (error.errnum == ENOENT) return {"it is not there", "not found"};
  return {std::strerror(error.errnum), "error " + std::to_string(error.errnum)};
}

FailureText DescribeFailure(const std::exception& e) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the next
  // kind can be tried.
  if (const auto* dos = dynamic_cast<const host::DosError*>(&e)) return DescribeDosError(*dos);
  if (const auto* hostError = dynamic_cast<const HostError*>(&e))
    return DescribeHostError(*hostError);
  return {e.what(), "failed"};
}

}  // namespace wpost
