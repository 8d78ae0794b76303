// A test-only preload library: every byte a program writes to a terminal is also appended to
// the file WIREPOST_TTY_CAPTURE, so that a test can look at exactly what reached the terminal.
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
  ssize_t done = real(fd, buf, n);
  if (done > 0) Capture(fd, buf, static_cast<size_t>(done));
  return done;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto real =
      reinterpret_cast<ssize_t (*)(int, const struct iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
  ssize_t done = real(fd, iov, count);
  size_t left = done > 0 ? static_cast<size_t>(done) : 0;
  for (int i = 0; i < count && left > 0; ++i) {
    size_t part = iov[i].iov_len < left ? iov[i].iov_len : left;
    Capture(fd, iov[i].iov_base, part);
    left -= part;
  }
  return done;
}

}  // extern "C"
