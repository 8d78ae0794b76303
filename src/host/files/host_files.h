// Host file services the suite's file layer does not offer: a private scratch directory,
// whole-file reads and writes, and a file's permission bits (copies: host/file_copy.h).
#pragma once

#include <string>
#include <string_view>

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

// Whether the path names a regular file, or a directory (following a link either way).
bool HostFileExists(const std::string& path);
bool HostDirectoryExists(const std::string& path);
// Whether anything (a file, a directory, a link, even a broken one) has that host path.
bool HostPathExists(const std::string& path);
// The bytes of a host file. Throws DosError.
std::string ReadFileBytes(const std::string& path);
// Writes the bytes into a new host file (mode 0600). Throws DosError.
void WriteNewFileBytes(const std::string& path, std::string_view bytes);
// The permission bits of a file, or `fallback` when it cannot be looked at.
int FileModeOr(const std::string& path, int fallback);
// The last component of a host path.
std::string BaseName(const std::string& path);

}  // namespace host
