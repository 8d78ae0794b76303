/*
 * Serves reads at any offset from memory, from a regular file opened by path and from an unnamed
 * spool file. The two that hold a descriptor cut each request to the size they keep and share one
 * pread loop, so reading moves no file position. An opened file's size is taken once, at opening;
 * the spool's grows with Append, which writes at that size, and goes back to zero with Clear.
 */
#include "host/files/read_only_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/files/internal/dos_errno.h"

namespace host {

namespace {

// pread may give less than was asked, so this goes on until n bytes are in. A file that has shrunk
// since its size was taken ends early, and the shorter count is returned.
size_t ReadFully(int fd, long long offset, char* buffer, size_t n, const std::string& path) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = pread(fd, buffer + done, n - done, static_cast<off_t>(offset) + done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw HostError(DosCodeForIoErrno(errno), errno, path);
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

}  // namespace

size_t MemoryReader::ReadAt(long long offset, char* buffer, size_t n) const {
  // Comes before the unsigned subtraction, which would wrap for an offset past the end. With 10
  // bytes of text, offset 8 and n 5 give min(5, 2) = 2.
  if (offset < 0 || offset >= Size()) return 0;
  size_t count = std::min(n, text_.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, text_.data() + offset, count);
  return count;
}

ReadOnlyFile::ReadOnlyFile(const std::string& hostPath) : path_(hostPath) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test then
  // refuses it.
  fd_ = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd_ < 0) {
    const int err = errno;
    throw HostError(err == ELOOP ? dos::kPathFileAccess : DosCodeForErrno(err, Access::Read), err,
                    hostPath);
  }
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    // The destructor does not run for a constructor that throws, so the descriptor is closed here.
    close(fd_);
    throw DosError(dos::kPathFileAccess, hostPath + ": not a regular file");
  }
  size_ = static_cast<long long>(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) close(fd_);
}

size_t ReadOnlyFile::ReadAt(long long offset, char* buffer, size_t n) const {
  if (offset >= size_) return 0;
  n = static_cast<size_t>(std::min<long long>(static_cast<long long>(n), size_ - offset));
  return ReadFully(fd_, offset, buffer, n, path_);
}

SpoolFile::SpoolFile(const std::string& directory) : directory_(directory) {
  fd_ = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // Without anonymous files: a name made exclusively, removed at once.
    std::string name = directory + "/.SPOOL.XXXXXX";
    // mkostemp writes the chosen name over the X's in place; the unlinked file lives on until its
    // descriptor is closed.
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) unlink(name.c_str());
  }
  if (fd_ < 0) throw HostError(DosCodeForErrno(errno, Access::Write, true), errno, directory);
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) close(fd_);
}

void SpoolFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    // Written at size_, which advances by what went in, so after a failure it still counts just
    // the bytes written.
    ssize_t r = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw HostError(DosCodeForIoErrno(errno), errno, directory_);
    size_ += r;
    bytes.remove_prefix(static_cast<size_t>(r));
  }
}

void SpoolFile::Clear() {
  if (ftruncate(fd_, 0) != 0) throw HostError(DosCodeForIoErrno(errno), errno, directory_);
  size_ = 0;
}

size_t SpoolFile::ReadAt(long long offset, char* buffer, size_t n) const {
  if (offset >= size_) return 0;
  n = static_cast<size_t>(std::min<long long>(static_cast<long long>(n), size_ - offset));
  return ReadFully(fd_, offset, buffer, n, directory_);
}

}  // namespace host
