// A failed host operation of wpost's own host helpers: the system error and what was tried.
#pragma once

#include <stdexcept>
#include <string>

namespace wpost {

struct HostError : std::runtime_error {
  HostError(int error, const std::string& what) : std::runtime_error(what), errnum(error) {}
  int errnum;  // errno
  bool DiskFull() const;
  bool ReadOnly() const;  // permission denied or a read-only file system
};

}  // namespace wpost
