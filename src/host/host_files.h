// Host file services the suite's file layer does not offer: a private scratch directory, exact
// byte copies and comparisons, and a file's permission bits.
#pragma once

#include <string>

namespace host {

// A directory of mode 0700 under $TMPDIR (else /tmp), removed with everything in it when the
// object goes. Throws DosError when it cannot be made.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

bool HostFileExists(const std::string& path);
// Copies the bytes of one host file into a new one (mode 0600). Throws DosError.
void CopyFileBytes(const std::string& from, const std::string& to);
// Whether both files exist and hold the same bytes.
bool SameFileBytes(const std::string& a, const std::string& b);
// The permission bits of a file, or `fallback` when it cannot be looked at.
int FileModeOr(const std::string& path, int fallback);
// The last component of a host path.
std::string BaseName(const std::string& path);

}  // namespace host
