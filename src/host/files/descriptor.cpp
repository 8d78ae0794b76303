/*
 * Writes a whole buffer, carrying on after a partial write or an interrupted call and throwing on
 * other errors; size 0 writes nothing.
 */
#include "host/files/internal/descriptor.h"

#include <cerrno>

#include "host/files/internal/dos_errno.h"

namespace host {

void WriteAll(int fd, const char* bytes, size_t size, const std::string& path) {
  for (size_t done = 0; done < size;) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw HostError(DosCodeForIoErrno(errno), errno, path);
    done += static_cast<size_t>(put);
  }
}

}  // namespace host
