// A Maildir on the host file system (its tmp/, new/ and cur/ directories), as mail programs
// share it: delivery into tmp/ then new/, and moving a message that has been read into cur/.
// Every function throws DosError (an operation of the host: DosError::hostOperation).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace wpost {

class Maildir {
 public:
  explicit Maildir(std::string hostPath) : path_(std::move(hostPath)) {}
  const std::string& Path() const { return path_; }

  // Whether the directory and its new/ directory are there.
  bool Exists() const;
  // Makes the directory and tmp/, new/, cur/ where they are missing (mode 0700).
  void Create() const;

  // The messages nobody has read: every one of new/, and those of cur/ that another mail
  // program has seen arrive but not read (no "S" flag; nor "T", marked for deletion). Each is
  // named by its directory and file name ("new/NAME", "cur/NAME:2,F"), regular files whose
  // name does not begin with "." only, in the order of their file names: Maildir names begin
  // with the time of delivery.
  std::vector<std::string> UnseenMessages() const;

  // The same a part at a time, so that a Maildir of any size is listed in the same memory:
  // the first `most` of those after the key `after` (from the first when empty) and not after
  // the key `last` (to the end when empty), with how many there are in that range and the
  // last key of all of them.
  struct Part {
    std::vector<std::string> keys;
    size_t unseen = 0;
    std::string last;
  };
  Part UnseenPart(std::string_view after, std::string_view last, size_t most) const;
  // Whether the message of this key is one of the unseen messages.
  bool Waits(const std::string& key) const;
  // Gives a message the "seen" flag (":2,S"), moving it from new/ to cur/, then flushes both
  // directories, unless `flush` is false: FlushMarks then flushes the moves of a whole session
  // at once (a move lost to a power cut only makes its message come again). Nothing is
  // deleted.
  void MarkSeen(const std::string& key, bool flush = true) const;
  void FlushMarks() const;

  // Delivers a message: written to tmp/ under a unique name and flushed, linked into new/
  // (never replacing anything), then new/ is flushed and the tmp/ name removed.
  // Returns the name in new/.
  std::string Deliver(std::string_view message) const;

 private:
  std::string path_;
};

}  // namespace wpost
