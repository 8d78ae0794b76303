// Flushing to the disk what wpost has written, so that a crash or a power cut right after a
// rename leaves the renamed file whole: fsync of a file and of a directory, by host path.
#pragma once

#include <string>

namespace wpost {

// Both throw HostError.
void SyncFile(const std::string& hostPath);
void SyncDirectory(const std::string& hostPath);

}  // namespace wpost
