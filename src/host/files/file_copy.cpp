#include "host/files/file_copy.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "host/files/internal/descriptor.h"
#include "host/files/internal/dos_errno.h"
#include "host/text/user_charset.h"

namespace host {

namespace {

// Removes the new file unless the copy is finished.
struct Unfinished {
  const std::string& path;
  bool done = false;
  ~Unfinished() {
    if (!done) unlink(path.c_str());
  }
};

// Opens a regular file for reading without waiting on a FIFO. Throws DosError.
int OpenRegular(const std::string& from) {
  const int fd = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == EISDIR) throw HostError(dos::kPathFileAccess, err, from);
    throw HostError(
        err == EACCES || err == EPERM ? dos::kPermissionDenied : DosCodeForErrno(err, Access::Read),
        err, from);
  }
  Fd in{fd};
  struct stat st;
  if (fstat(fd, &st) != 0) throw HostError(DosCodeForIoErrno(errno), errno, from);
  if (!S_ISREG(st.st_mode)) throw HostError(dos::kPathFileAccess, EINVAL, from);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  in.fd = -1;
  return fd;
}

// Whether the path lies under /proc, /sys or /dev once its links are followed (~/x may lead
// to /proc/self/mem), or on the kernel's own file systems wherever they are mounted.
bool IsSystemFile(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real) {
    const std::string resolved = real;
    std::free(real);
    for (std::string_view top : {"/proc", "/sys", "/dev"})
      if (resolved == top || resolved.starts_with(std::string(top) + "/")) return true;
  }
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0) return false;
  return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC || fs.f_type == DEBUGFS_MAGIC ||
         fs.f_type == TRACEFS_MAGIC;
}

// The bounded copy asks whether to go on after about this many bytes (a fraction of a second
// of a disk's speed).
constexpr long long kAskEvery = 4LL * 1024 * 1024;

void Write(int fd, std::string_view bytes, const std::string& to, long long& total) {
  WriteAll(fd, bytes.data(), bytes.size(), to);
  total += static_cast<long long>(bytes.size());
}

// The copy of CopyRegularFileBounded, its bytes converted on the way when `convert` is given;
// the limit counts the bytes read.
CopyOutcome Copy(const std::string& from, const std::string& to, const CopyBounds& bounds,
                 CharsetStream* convert) {
  // Opened without waiting (a FIFO would wait for a writer), then looked at as opened.
  Fd in{OpenRegular(from)};
  if (bounds.most >= 0 && IsSystemFile(from)) throw HostError(dos::kPathFileAccess, EINVAL, from);

  Fd out{open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)};
  if (out.fd < 0) {
    const int err = errno;
    throw HostError(err == EEXIST ? dos::kFileExists : DosCodeForErrno(err, Access::Write), err,
                    to);
  }
  Unfinished unfinished{to};
  CopyOutcome outcome;
  char buffer[65536];
  long long taken = 0, sinceAsked = 0;
  for (;;) {
    const ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(DosCodeForIoErrno(errno), errno, from);
    if (got == 0) break;
    if (bounds.most >= 0 && taken + got > bounds.most) return {CopyEnd::TooLarge, 0};
    taken += got;
    const std::string_view chunk(buffer, static_cast<size_t>(got));
    if (convert)
      Write(out.fd, convert->Feed(chunk), to, outcome.bytes);
    else
      Write(out.fd, chunk, to, outcome.bytes);
    sinceAsked += got;
    if (bounds.keepGoing && sinceAsked >= kAskEvery) {
      sinceAsked = 0;
      if (!bounds.keepGoing()) return {CopyEnd::Stopped, 0};
    }
  }
  if (convert) Write(out.fd, convert->Finish(), to, outcome.bytes);
  if (fsync(out.fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, to);
  const int fd = out.fd;
  out.fd = -1;
  if (close(fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, to);
  unfinished.done = true;
  return outcome;
}

}  // namespace

PathKind KindOfPath(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return PathKind::Missing;
  if (IsSystemFile(hostPath)) return PathKind::SystemFile;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

long long CopyRegularFile(const std::string& from, const std::string& to) {
  return CopyRegularFileBounded(from, to, {.most = -1, .keepGoing = {}}).bytes;
}

CopyOutcome CopyRegularFileBounded(const std::string& from, const std::string& to,
                                   const CopyBounds& bounds) {
  return Copy(from, to, bounds, nullptr);
}

long long CopyRegularFile(const std::string& from, const std::string& to, CharsetStream& convert) {
  return Copy(from, to, {.most = -1, .keepGoing = {}}, &convert).bytes;
}

std::string ReadRegularFile(const std::string& path, long long limit) {
  Fd in{OpenRegular(path)};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(DosCodeForIoErrno(errno), errno, path);
    if (got == 0) return bytes;
    if (static_cast<long long>(bytes.size()) + got > limit)
      throw HostError(dos::kDiskFull, EFBIG, path);
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace host
