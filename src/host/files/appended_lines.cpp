/*
 * Keeps one descriptor open for appending lines. Open checks the file and mends a cut last line
 * before the object takes the descriptor over, so a throw leaves it closed; Add then relies on
 * that descriptor and on the path kept for errors.
 */
#include "host/files/appended_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/internal/descriptor.h"
#include "host/files/internal/dos_errno.h"

namespace host {

AppendedLines::~AppendedLines() {
  Close();
}

void AppendedLines::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool AppendedLines::Open(const std::string& path, bool create, std::string_view cutEnding) {
  Close();
  const int flags =
      O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
  const int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) {
    if (errno == ENOENT && !create) return false;
    throw HostError(DosCodeForErrno(errno, Access::Write), errno, path);
  }
  Fd opened{fd};
  struct stat st;
  if (fstat(fd, &st) != 0) throw HostError(DosCodeForIoErrno(errno), errno, path);
  if (!S_ISREG(st.st_mode)) throw HostError(DosCodeForErrno(EISDIR, Access::Write), EISDIR, path);
  // An empty file keeps this starting value and so gets no ending.
  char last = '\n';
  if (st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) != 1)
    throw HostError(DosCodeForIoErrno(errno), errno, path);
  if (last != '\n') WriteAll(fd, cutEnding.data(), cutEnding.size(), path);
  opened.fd = -1;
  fd_ = fd;
  path_ = path;
  return true;
}

bool AppendedLines::Unlinked() const {
  struct stat st;
  // The descriptor outlives the name, so a link count of 0 shows the removal.
  return fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_nlink == 0;
}

void AppendedLines::Add(std::string_view line) {
  // Joined first, so that line and ending reach WriteAll as one buffer.
  std::string text(line);
  text += "\r\n";
  WriteAll(fd_, text.data(), text.size(), path_);
}

}  // namespace host
