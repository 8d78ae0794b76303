// A file that is written whole before it has a name, so that no one sees half of it and no
// two writers share it: an anonymous file of the directory (O_TMPFILE), or, where the file
// system has none, a name of its own beginning with "." (never listed by a search) created
// exclusively, which no link can stand in for. It is flushed, then given its name, never
// replacing a file that has it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

class NewFile {
 public:
  // Opens it in the host directory with the given mode (the umask does not narrow it).
  // Throws DosError.
  explicit NewFile(const std::string& directory, int mode = 0600);
  // A file never named is gone with it.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(std::string_view bytes);
  void WriteLine(std::string_view text);  // the text and CR LF
  long long Size() const { return size_; }

  // The time of last change the file is to have, given it at Sync (before it has its name);
  // where that fails it keeps the time of writing.
  void SetModified(long long seconds) { modified_ = seconds; }
  // Flushes the contents to the disk. Throws DosError.
  void Sync();
  // Gives the file its name in the directory, exactly as spelled, and flushes the directory:
  // false (and nothing changed) when a file of that name is there. Call Sync first. Throws
  // DosError.
  bool Publish(const std::string& name);

  const std::string& Directory() const { return directory_; }

 private:
  void Flush();
  bool LinkAnonymous(const std::string& name);
  bool RenameNamed(const std::string& name);

  std::string directory_;
  int dirFd_ = -1;
  int fd_ = -1;
  std::string tempName_;  // empty: the file is anonymous
  std::string buffer_;
  long long size_ = 0;
  long long modified_ = -1;  // none: the time of writing
  bool published_ = false;
};

// Makes a directory under exactly that host path (mode 0700 whatever the umask) and flushes
// its parent: false when the name is taken. Throws DosError.
bool MakeNewDirectory(const std::string& hostPath);
// Takes away what MakeNewDirectory and NewFile made, when it is not to be kept after all:
// the named files in the directory, then the directory. Failures are passed over.
void RemoveNewDirectory(const std::string& hostPath, const std::vector<std::string>& names);

}  // namespace host
