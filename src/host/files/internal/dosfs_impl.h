// What a DosFs holds: the settings, the files it has open and the state of a directory search.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dos_file.h"
#include "host/files/dosfs.h"
#include "host/files/internal/dos_path.h"

namespace host {

struct DosFs::Impl {
  explicit Impl(const Settings& s) : settings(s) {}

  // Where a DOS path leads. A drive that has no root of its own setting gets its default root
  // made on first use, so the suite works with no set-up; a root the user named is never made
  // (a missing one is a drive that is not ready).
  HostLocation Locate(std::string_view dosPath) const;

  const Settings& settings;
  std::shared_ptr<OpenFiles> open = std::make_shared<OpenFiles>();
  std::vector<DirRecord> searchRecords;
  size_t searchNext = 0;
};

// Throws "disk not ready" (71) for a location on a drive whose root is missing, and "path not
// found" (76) when a directory on the way is missing.
void RequireDirectory(const HostLocation& loc);

}  // namespace host
