// One program at a time changes the boxes of a mail directory. The lock is an exclusive
// flock on the directory itself, so that no lock file is ever left behind: the system drops
// it when the holder ends, dies, or starts another program in its place.
#pragma once

#include <string>

namespace host {

class DirectoryLock {
 public:
  enum class State {
    Held,     // this object holds the lock
    Taken,    // another process holds it
    Unknown,  // the file system cannot lock (or the directory cannot be opened): go on without
  };

  // Tries once, without waiting, to lock the host directory.
  explicit DirectoryLock(const std::string& hostDirectory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  State state() const { return state_; }
  bool TakenByAnother() const { return state_ == State::Taken; }

 private:
  int fd_ = -1;
  State state_ = State::Unknown;
};

}  // namespace host
