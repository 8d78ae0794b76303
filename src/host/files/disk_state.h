// What a host directory's disk allows: writing at all, and room left.
#pragma once

#include <string>

namespace host {

struct DiskState {
  bool exists = false;    // the path is a directory
  bool writable = false;  // a file can be made in it (not read-only, not refused)
  bool readOnly = false;  // its file system is mounted read-only
  bool full = false;      // no block left for this user
};

DiskState DiskStateOf(const std::string& directory);

}  // namespace host
