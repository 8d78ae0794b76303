// The backup of the data directory: one tar file, named by the date, in a directory the user
// names. The archive is written under a temporary name and renamed when complete, so a failed
// backup leaves no file behind; the data directory is only read.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace utility {

struct BackupOutcome {
  bool done = false;
  std::vector<std::string> report;  // what happened, for a notice
};

// "WIREPOST-2026-01-15.TAR" from "01-15-2026"; a second backup of the day gets "-2", and so on,
// so no backup is ever replaced.
std::string BackupName(const std::string& clockDate, int attempt);

// Backs dataPath up into the directory `target` (a DOS or host path).
BackupOutcome BackUp(host::Host& host, const std::string& dataPath, const std::string& target);

}  // namespace utility
