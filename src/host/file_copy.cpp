/*
 * Copies a regular file into a newly made one, either byte for byte or through a charset
 * converter, and reads a file of limited size into memory. Both paths get their source from
 * OpenRegular, so neither reads from a directory, FIFO or device. The copy counts the bytes it
 * writes, syncs and closes the target, and only then marks it finished; an error thrown before
 * that has the target unlinked.
 */
#include "host/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/internal/descriptor.h"
#include "host/internal/dos_errno.h"
#include "host/user_charset.h"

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
  // The check is made on the open descriptor rather than the path, so the file examined is the one
  // that will be read.
  if (!S_ISREG(st.st_mode)) throw HostError(dos::kPathFileAccess, EINVAL, from);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Gives up ownership to the caller; until here every throw leaves the descriptor to the guard.
  in.fd = -1;
  return fd;
}

void Write(int fd, std::string_view bytes, const std::string& to, long long& total) {
  WriteAll(fd, bytes.data(), bytes.size(), to);
  total += static_cast<long long>(bytes.size());
}

// The copy of CopyRegularFile, its bytes converted on the way when `convert` is given.
long long Copy(const std::string& from, const std::string& to, CharsetStream* convert) {
  // Opened without waiting (a FIFO would wait for a writer), then looked at as opened.
  Fd in{OpenRegular(from)};

  // O_EXCL makes an existing target an error, so nothing is overwritten.
  Fd out{open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)};
  if (out.fd < 0) {
    const int err = errno;
    throw HostError(err == EEXIST ? dos::kFileExists : DosCodeForErrno(err, Access::Write), err,
                    to);
  }
  // Set up only after the open has succeeded, so that a target that already existed is not
  // unlinked.
  Unfinished unfinished{to};
  long long total = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(DosCodeForIoErrno(errno), errno, from);
    if (got == 0) break;
    const std::string_view chunk(buffer, static_cast<size_t>(got));
    if (convert)
      Write(out.fd, convert->Feed(chunk), to, total);
    else
      Write(out.fd, chunk, to, total);
  }
  // What the converter returns at the end follows the last chunk and counts in the total.
  if (convert) Write(out.fd, convert->Finish(), to, total);
  if (fsync(out.fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, to);
  // Taken out of the guard first, so that the descriptor is not closed a second time when close
  // fails.
  const int fd = out.fd;
  out.fd = -1;
  if (close(fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, to);
  unfinished.done = true;
  return total;
}

}  // namespace

PathKind KindOfPath(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

long long CopyRegularFile(const std::string& from, const std::string& to) {
  return Copy(from, to, nullptr);
}

long long CopyRegularFile(const std::string& from, const std::string& to, CharsetStream& convert) {
  return Copy(from, to, &convert);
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
    // Checked before appending, so the result never grows past the limit: with a limit of 100000,
    // reads of 65536 and 34464 bytes just fit, and one byte more throws.
    if (static_cast<long long>(bytes.size()) + got > limit)
      throw HostError(dos::kDiskFull, EFBIG, path);
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace host
