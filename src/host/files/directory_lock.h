// One program at a time changes the boxes of a mail directory. The lock is an exclusive
// flock on the directory itself, so that no lock file is ever left behind: the system drops
// it when the holder ends, dies, or starts another program in its place. The holder also
// says what it is with a read lock on one byte of the directory (an open-file-description
// lock, dropped with the flock), so that a program kept out can name it.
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
  // What takes the lock, and what holds it as far as a program kept out can tell.
  enum class Holder {
    FilingProgram,
    MailSession,
    Unknown,  // not said (yet), or a file system without byte locks
  };

  // Tries once, without waiting, to lock the host directory as `as`.
  DirectoryLock(const std::string& hostDirectory, Holder as);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  State Status() const { return state_; }
  bool TakenByAnother() const { return state_ == State::Taken; }
  // When taken by another: what it said it is, at the moment of the try.
  Holder TakenBy() const { return holder_; }

 private:
  int fd_ = -1;
  State state_ = State::Unknown;
  Holder holder_ = Holder::Unknown;
};

}  // namespace host
