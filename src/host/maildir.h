// A Maildir on the host file system (its tmp/, new/ and cur/ directories), as mail programs
// share it: delivery into tmp/ then new/, and moving a message that has been read into cur/.
// Every function throws DosError (an operation of the host: DosError::hostOperation).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

class Maildir {
 public:
  explicit Maildir(std::string hostPath) : path_(std::move(hostPath)) {}
  const std::string& Path() const { return path_; }

  // Whether the directory and its new/ directory are there.
  bool Exists() const;
  // Makes the directory and tmp/, new/, cur/ where they are missing (mode 0700).
  void Create() const;

  // The names of the messages in new/ (regular files whose name does not begin with "."), in
  // the order of their names: Maildir names begin with the time of delivery.
  std::vector<std::string> NewMessages() const;
  // A message of new/, whole. Larger than limit bytes: a DosError with EFBIG.
  std::string ReadNew(const std::string& name, size_t limit) const;
  // Moves a message from new/ to cur/ with the "seen" flag (":2,S"), then flushes both
  // directories, unless `flush` is false: FlushMarks then flushes the moves of a whole session
  // at once (a move lost to a power cut only makes its message come again). Nothing is
  // deleted.
  void MarkSeen(const std::string& name, bool flush = true) const;
  void FlushMarks() const;

  // Delivers a message: written to tmp/ under a unique name and flushed, linked into new/
  // (never replacing anything), then new/ is flushed and the tmp/ name removed.
  // Returns the name in new/.
  std::string Deliver(std::string_view message) const;

 private:
  std::string path_;
};

}  // namespace host
