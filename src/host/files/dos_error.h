// A failed file, device, program-start or other host operation: the one error the host layer
// throws. It carries the DOS error code the error trap chooses its message by and, when a
// host call failed, that call's errno and the host path it was given.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

struct DosError : std::runtime_error {
  explicit DosError(int c, const std::string& what = "") : std::runtime_error(what), code(c) {}
  // A host call on `path` failed with `err`: what() is the path and the system's reason.
  DosError(int c, int err, const std::string& path);

  int code;
  int hostErrno = 0;     // 0 when the host layer refused by itself ("not a DOS file name")
  std::string hostPath;  // the host path concerned, when a host call failed
  // Set for operations DOS never had (a Maildir, a flush to the disk): there the host's
  // reason tells the user more than the code.
  bool hostOperation = false;
};

// Codes the suite uses.
namespace dos {
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos

}  // namespace host
