/*
 * Provides a scratch directory that lasts as long as its object, copying and comparing of files by
 * their bytes, and small questions about host paths. Copying and comparing work through 64 KB
 * blocks, with each descriptor in a guard that closes it on a return or a throw. A failed copy
 * throws, while a comparison or a question that meets a failure answers false or the caller's
 * fallback.
 */
#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/internal/dos_errno.h"

namespace host {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
ssize_t ReadBlock(int fd, char* buffer, size_t size) {
  // Short reads are filled up, so that blocks of two files read side by side cover the same
  // offsets.
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  // mkdtemp writes over the X's in place, so it needs a writable buffer with its own ending zero.
  std::vector<char> name(base.begin(), base.end());
  const std::string suffix = "/wirepost-edit-XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw HostError(DosCodeForErrno(errno, Access::Write), errno, base);
  path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ec;
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

bool HostFileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as one.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void CopyFileBytes(const std::string& from, const std::string& to) {
  Fd in{open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) throw HostError(DosCodeForErrno(errno, Access::Read), errno, from);
  // O_EXCL makes a name already there fail with EEXIST before a byte is copied.
  Fd out{open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (out.fd < 0) throw HostError(DosCodeForErrno(errno, Access::Write), errno, to);
  char buffer[65536];
  for (;;) {
    ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(DosCodeForIoErrno(errno), errno, from);
    if (got == 0) break;
    // write may take less than it is given: of 100 bytes with 60 taken, the next round writes 40
    // from offset 60.
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out.fd, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw HostError(DosCodeForIoErrno(errno), errno, to);
      done += put;
    }
  }
}

bool SameFileBytes(const std::string& a, const std::string& b) {
  Fd fa{open(a.c_str(), O_RDONLY | O_CLOEXEC)}, fb{open(b.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat sa, sb;
  if (fa.fd < 0 || fb.fd < 0 || fstat(fa.fd, &sa) != 0 || fstat(fb.fd, &sb) != 0) return false;
  if (sa.st_size != sb.st_size) return false;
  // Compared a block at a time, so a large message is never held whole.
  char ba[65536], bb[65536];
  for (;;) {
    ssize_t got = ReadBlock(fa.fd, ba, sizeof ba);
    // Asks the second file for just as many bytes as the first gave, so one that has become
    // shorter counts as different. At the end both give 0, and the next line returns true.
    if (got < 0 || ReadBlock(fb.fd, bb, static_cast<size_t>(got)) != got) return false;
    if (got == 0) return true;
    if (std::memcmp(ba, bb, static_cast<size_t>(got)) != 0) return false;
  }
}

int FileModeOr(const std::string& path, int fallback) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return fallback;
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  return static_cast<int>(st.st_mode & 07777);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "/a/b.txt" gives "b.txt"; a path that ends in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace host
