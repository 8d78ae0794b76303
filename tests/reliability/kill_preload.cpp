// A test-only preload library: it ends the process with SIGKILL at the Nth call that changes
// a file (WIREPOST_KILL_AT=N), before that call happens, as a power cut or `kill -9` would.
// Counted are write, pwrite, writev, rename, renameat, renameat2, link, linkat, unlink,
// unlinkat, fsync, fdatasync, ftruncate, mkdir, mkdirat, rmdir, an open that creates or
// truncates, and the close of a descriptor that was written or opened for writing. Only calls
// on regular files and directories count, so the terminal and pipes do not.
//
// WIREPOST_KILL_TRACE=1 prints every counted call to standard error. A program that wants the
// count (a driver reporting how many kill points its flow has) finds it with
// dlsym("wirepost_kill_calls").
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <bitset>
#include <cerrno>

namespace {

constexpr int kMaxFds = 4096;
std::atomic<long> calls{0};
long killAt = 0;
bool trace = false;
std::bitset<kMaxFds> writtenFds;  // descriptors whose close counts

__attribute__((constructor)) void ReadSettings() {
  if (const char* at = getenv("WIREPOST_KILL_AT")) killAt = atol(at);
  if (const char* t = getenv("WIREPOST_KILL_TRACE")) trace = t[0] == '1';
}

template <typename F>
F Next(F, const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool IsFileFd(int fd) {
  struct stat st;
  return fd >= 0 && syscall(SYS_fstat, fd, &st) == 0 &&
         (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

// Counts one file-changing call; at the chosen one the process ends before the call is made.
void Point(const char* what, const char* path, int fd = -1) {
  const long n = ++calls;
  if (trace) {
    char line[512];
    int len = snprintf(line, sizeof line, "kill point %ld: %s %s (fd %d)\n", n, what,
                       path ? path : "", fd);
    if (len > 0)
      syscall(SYS_write, 2, line, static_cast<size_t>(len) < sizeof line ? len : sizeof line - 1);
  }
  if (killAt > 0 && n == killAt) {
    syscall(SYS_kill, getpid(), SIGKILL);
    for (;;) pause();
  }
}

void MarkWritten(int fd) {
  if (fd >= 0 && fd < kMaxFds) writtenFds.set(static_cast<size_t>(fd));
}

// A write to a file is a kill point, and so is the later close of its descriptor.
void Written(const char* what, int fd) {
  if (!IsFileFd(fd)) return;
  Point(what, nullptr, fd);
  MarkWritten(fd);
}

bool Creates(int flags) {
  return (flags & (O_CREAT | O_TRUNC)) != 0;
}
bool Writes(int flags) {
  return (flags & O_ACCMODE) != O_RDONLY;
}

int AfterOpen(int fd, int flags) {
  if (fd >= 0 && Writes(flags) && IsFileFd(fd)) MarkWritten(fd);
  return fd;
}

mode_t ModeArg(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

long wirepost_kill_calls() {
  return calls.load();
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = Next(&write, "write");
  Written("write", fd);
  return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
  static auto real = Next(&pwrite, "pwrite");
  Written("pwrite", fd);
  return real(fd, buf, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto real = Next(&writev, "writev");
  Written("writev", fd);
  return real(fd, iov, count);
}

int close(int fd) {
  static auto real = Next(&close, "close");
  if (fd >= 0 && fd < kMaxFds && writtenFds.test(static_cast<size_t>(fd))) {
    writtenFds.reset(static_cast<size_t>(fd));
    Point("close", nullptr, fd);
  }
  return real(fd);
}

int open(const char* path, int flags, ...) {
  static auto real = Next(&open, "open");
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeArg(flags, args);
  va_end(args);
  if (Creates(flags)) Point("open", path);
  return AfterOpen(real(path, flags, mode), flags);
}

int open64(const char* path, int flags, ...) {
  static auto real = Next(&open64, "open64");
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeArg(flags, args);
  va_end(args);
  if (Creates(flags)) Point("open", path);
  return AfterOpen(real(path, flags, mode), flags);
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = Next(&openat, "openat");
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeArg(flags, args);
  va_end(args);
  if (Creates(flags)) Point("openat", path);
  return AfterOpen(real(dir, path, flags, mode), flags);
}

int openat64(int dir, const char* path, int flags, ...) {
  static auto real = Next(&openat64, "openat64");
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeArg(flags, args);
  va_end(args);
  if (Creates(flags)) Point("openat", path);
  return AfterOpen(real(dir, path, flags, mode), flags);
}

int creat(const char* path, mode_t mode) {
  static auto real = Next(&creat, "creat");
  Point("creat", path);
  int fd = real(path, mode);
  MarkWritten(fd);
  return fd;
}

int rename(const char* from, const char* to) {
  static auto real = Next(&rename, "rename");
  Point("rename", to);
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto real = Next(&renameat, "renameat");
  Point("renameat", to);
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static auto real = Next(&renameat2, "renameat2");
  Point("renameat2", to);
  return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
  static auto real = Next(&link, "link");
  Point("link", to);
  return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static auto real = Next(&linkat, "linkat");
  Point("linkat", to);
  return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  static auto real = Next(&unlink, "unlink");
  Point("unlink", path);
  return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
  static auto real = Next(&unlinkat, "unlinkat");
  Point("unlinkat", path);
  return real(dir, path, flags);
}

int fsync(int fd) {
  static auto real = Next(&fsync, "fsync");
  Point("fsync", nullptr, fd);
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next(&fdatasync, "fdatasync");
  Point("fdatasync", nullptr, fd);
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static auto real = Next(&ftruncate, "ftruncate");
  Point("ftruncate", nullptr, fd);
  return real(fd, length);
}

int mkdir(const char* path, mode_t mode) {
  static auto real = Next(&mkdir, "mkdir");
  Point("mkdir", path);
  return real(path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode) {
  static auto real = Next(&mkdirat, "mkdirat");
  Point("mkdirat", path);
  return real(dir, path, mode);
}

int rmdir(const char* path) {
  static auto real = Next(&rmdir, "rmdir");
  Point("rmdir", path);
  return real(path);
}

}  // extern "C"
