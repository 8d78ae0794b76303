#include "host/files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

// The byte of the directory whose read lock says who holds it.
off_t ByteOf(DirectoryLock::Holder holder) {
  return holder == DirectoryLock::Holder::FilingProgram ? 1 : 2;
}

struct flock ByteLock(short type, DirectoryLock::Holder holder) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = ByteOf(holder);
  lock.l_len = 1;
  return lock;
}

// Marks the lock as held by `as`; a file system without byte locks leaves it unmarked.
void SayHolder(int fd, DirectoryLock::Holder as) {
  if (as == DirectoryLock::Holder::Unknown) return;
  struct flock lock = ByteLock(F_RDLCK, as);
  (void)fcntl(fd, F_OFD_SETLK, &lock);
}

// What the holder of the flock said it is: the byte a write lock could not take.
DirectoryLock::Holder HolderOf(int fd) {
  for (auto holder : {DirectoryLock::Holder::FilingProgram, DirectoryLock::Holder::MailSession}) {
    struct flock probe = ByteLock(F_WRLCK, holder);
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return holder;
  }
  return DirectoryLock::Holder::Unknown;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& hostDirectory, Holder as) {
  // Closed on exec: the program started next does not inherit the lock.
  fd_ = open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int r;
  do {
    r = flock(fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) {
    state_ = State::Held;
    SayHolder(fd_, as);
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::Taken : State::Unknown;
  if (state_ == State::Taken) holder_ = HolderOf(fd_);
  close(fd_);
  fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace host
