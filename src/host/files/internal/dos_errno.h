// How host failures become DOS error codes.
#pragma once

#include <string>

#include "host/files/dos_error.h"

namespace host {

// Whether the failing operation was meant to change the disk: a refused write is "permission
// denied" (70), a refused read a "path/file access error" (75).
enum class Access { Read, Write };

// The DOS code of an errno from opening, creating, renaming or removing a name. A missing
// name is "file not found" (53), unless a directory on its way is missing (76).
int DosCodeForErrno(int err, Access access, bool directoryMissing = false);

// The DOS code of an errno from reading or writing an open file.
int DosCodeForIoErrno(int err);

// A DosError with the host's reason and the path, for the record.
DosError HostError(int code, int err, const std::string& hostPath);

// The DosError of an operation DOS never had (see DosError::hostOperation), its code chosen
// from the errno as for a name.
DosError HostOperationError(int err, Access access, const std::string& hostPath);

}  // namespace host
