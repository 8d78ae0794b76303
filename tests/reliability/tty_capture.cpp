// A test-only preload library: every byte a program writes to a terminal is also appended to
// the file WIREPOST_TTY_CAPTURE, so that a test can look at exactly what reached the terminal.
// The bytes are appended before they are written: a test ends the program as soon as the
// screen shows them, which may be before the program could append them after the write.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

int CaptureFd() {
  static int fd = [] {
    const char* path = getenv("WIREPOST_TTY_CAPTURE");
    if (!path) return -1;
    return static_cast<int>(
        syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  }();
  return fd;
}

void Capture(int fd, const void* data, size_t n) {
  if (n == 0 || !isatty(fd) || CaptureFd() < 0) return;
  syscall(SYS_write, CaptureFd(), data, n);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real =
      reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
  Capture(fd, buf, n);
  return real(fd, buf, n);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto real =
      reinterpret_cast<ssize_t (*)(int, const struct iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
  for (int i = 0; i < count; ++i) Capture(fd, iov[i].iov_base, iov[i].iov_len);
  return real(fd, iov, count);
}

}  // extern "C"
