// A box written out as an mboxrd file that other mail programs read: every message of the box
// in the order it was made (ExportedMail). The file is written whole under no name first and
// only then linked under PATH, never over a file that is there, so that a directory that is
// read-only or fills up keeps nothing half-written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/files/dosfs.h"

namespace wpost {

struct ExportReport {
  long long exported = 0;
  std::vector<std::string> skipped;  // "IN010327.004: it cannot be read: ..."
  std::string failure;               // why nothing was written; empty when the file is there
};

// Called after each message with how many are done of how many.
using ExportProgress = std::function<void(long long done, long long total)>;

ExportReport ExportBox(host::DosFs& fs, const std::string& dataPath, const std::string& box,
                       const std::string& path, const ExportProgress& progress = {});

}  // namespace wpost
