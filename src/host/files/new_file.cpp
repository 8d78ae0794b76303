#include "host/files/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host/files/internal/dos_errno.h"
#include "host/files/sync.h"

namespace host {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// A name no other writer uses: this process's id and a counter.
std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  return ".NEW." + std::to_string(getpid()) + "." + std::to_string(++counter);
}

}  // namespace

NewFile::NewFile(const std::string& directory, int mode) : directory_(directory) {
  dirFd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) throw HostError(DosCodeForErrno(errno, Access::Write, true), errno, directory);
  fd_ = openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  // Naming an anonymous file goes through /proc; without it, or without O_TMPFILE, a name.
  // Whether /proc is there is asked once (-1: not yet): it stays for the process's life.
  static std::atomic<int> procThere{-1};
  if (fd_ >= 0 && procThere < 0) procThere = access(ProcPath(fd_).c_str(), F_OK) == 0 ? 1 : 0;
  if (fd_ >= 0 && procThere == 0) {
    close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) {
    tempName_ = TemporaryName();
    fd_ = openat(dirFd_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 0600);
  }
  if (fd_ < 0 || fchmod(fd_, static_cast<mode_t>(mode & 0777)) != 0) {
    const int err = errno;
    if (fd_ >= 0) close(fd_);
    if (!tempName_.empty()) unlinkat(dirFd_, tempName_.c_str(), 0);
    close(dirFd_);
    throw HostError(DosCodeForErrno(err, Access::Write), err, directory);
  }
}

NewFile::~NewFile() {
  if (fd_ >= 0) close(fd_);
  if (!published_ && !tempName_.empty()) unlinkat(dirFd_, tempName_.c_str(), 0);
  if (dirFd_ >= 0) close(dirFd_);
}

void NewFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  size_ += static_cast<long long>(bytes.size());
  if (buffer_.size() >= kBufferSize) Flush();
}

void NewFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void NewFile::Flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw HostError(DosCodeForIoErrno(errno), errno, directory_);
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void NewFile::Sync() {
  Flush();
  if (modified_ >= 0) {
    // The file's own descriptor: nothing to refuse it; a time not set leaves the time of
    // writing, which loses nothing.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modified_), 0}};
    futimens(fd_, times);
  }
  if (fsync(fd_) != 0) throw HostError(DosCodeForIoErrno(errno), errno, directory_);
}

bool NewFile::LinkAnonymous(const std::string& name) {
  if (linkat(AT_FDCWD, ProcPath(fd_).c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return true;
  if (errno == EEXIST) return false;
  throw HostError(DosCodeForErrno(errno, Access::Write), errno, directory_ + "/" + name);
}

bool NewFile::RenameNamed(const std::string& name) {
  const char* from = tempName_.c_str();
  if (renameat2(dirFd_, from, dirFd_, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system that cannot refuse a taken name by itself: a hard link claims it.
    if (linkat(dirFd_, from, dirFd_, name.c_str(), 0) == 0) {
      unlinkat(dirFd_, from, 0);
      return true;
    }
    err = errno;
  }
  if (err == EEXIST) return false;
  throw HostError(DosCodeForErrno(err, Access::Write), err, directory_ + "/" + name);
}

bool NewFile::Publish(const std::string& name) {
  Flush();
  bool named = tempName_.empty() ? LinkAnonymous(name) : RenameNamed(name);
  if (!named) return false;
  published_ = true;
  if (fsync(dirFd_) != 0) throw HostError(DosCodeForIoErrno(errno), errno, directory_);
  return true;
}

bool MakeNewDirectory(const std::string& hostPath) {
  if (mkdir(hostPath.c_str(), 0700) != 0) {
    if (errno == EEXIST) return false;
    throw HostError(DosCodeForErrno(errno, Access::Write, true), errno, hostPath);
  }
  chmod(hostPath.c_str(), 0700);  // a umask may have narrowed it
  const size_t slash = hostPath.find_last_of('/');
  SyncDirectory(slash == 0 ? "/" : hostPath.substr(0, slash));
  return true;
}

void RemoveNewDirectory(const std::string& hostPath, const std::vector<std::string>& names) {
  for (const std::string& name : names) unlink((hostPath + "/" + name).c_str());
  rmdir(hostPath.c_str());
}

}  // namespace host
