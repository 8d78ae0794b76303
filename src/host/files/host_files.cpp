/*
 * Wraps POSIX calls on host paths: the existence and mode queries answer with a plain value, while
 * making the scratch directory, reading and writing turn errno into a thrown DOS error.
 * Descriptors sit in an Fd, so a throw closes them too.
 */
#include "host/files/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/files/internal/descriptor.h"
#include "host/files/internal/dos_errno.h"

namespace host {

namespace {

// Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
ssize_t ReadBlock(int fd, char* buffer, size_t size) {
  // read may return less than asked before the end of the file, so the loop goes on until the
  // block is full or read gives 0. ReadFileBytes relies on this to take a short block as the end.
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
  // mkdtemp overwrites the X's in place, so it needs a writable buffer ended by a zero byte.
  std::vector<char> name(base.begin(), base.end());
  const std::string suffix = "/wirepost-edit-XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw HostError(DosCodeForErrno(errno, Access::Write), errno, base);
  path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code overload reports a failed removal without throwing filesystem_error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool HostFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostDirectoryExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostPathExists(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a broken one counts. A failure other than ENOENT, such as a
  // refused directory, also answers true.
  return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string ReadFileBytes(const std::string& path) {
  Fd in{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0)
    throw host::HostError(host::DosCodeForErrno(errno, host::Access::Read), errno, path);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = ReadBlock(in.fd, buffer, sizeof buffer);
    if (got < 0) throw host::HostError(host::DosCodeForIoErrno(errno), errno, path);
    bytes.append(buffer, static_cast<size_t>(got));
    // A file of exactly 65536 bytes takes a second round, which reads 0 and returns.
    if (static_cast<size_t>(got) < sizeof buffer) return bytes;
  }
}

void WriteNewFileBytes(const std::string& path, std::string_view bytes) {
  // O_EXCL makes the open fail when the name is taken, even by a broken link, so nothing existing
  // is overwritten.
  Fd out{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (out.fd < 0)
    throw host::HostError(host::DosCodeForErrno(errno, host::Access::Write), errno, path);
  WriteAll(out.fd, bytes.data(), bytes.size(), path);
}

int FileModeOr(const std::string& path, int fallback) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return fallback;
  // The mask drops the file type but keeps setuid, setgid and sticky: 0100644 gives 0644.
  return static_cast<int>(st.st_mode & 07777);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A path ending in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace host
