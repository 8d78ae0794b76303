// Flushing to the disk what was written by host path, so that a crash or a power cut right
// after a rename leaves the renamed file whole: fsync of a file and of a directory.
#pragma once

#include <string>

namespace host {

// Both throw DosError (an operation of the host: DosError::hostOperation).
void SyncFile(const std::string& hostPath);
void SyncDirectory(const std::string& hostPath);

}  // namespace host
