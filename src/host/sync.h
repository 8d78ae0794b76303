// Flushing to the disk what was written by host path, so that a crash or a power cut right
// after a rename leaves the renamed file whole: fsync of the directory that holds it.
#pragma once

#include <string>

namespace host {

// Throws DosError (an operation of the host: DosError::hostOperation).
void SyncDirectory(const std::string& hostPath);

}  // namespace host
