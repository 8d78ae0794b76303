// A file descriptor closed when it goes out of scope, and a write of all of a buffer to one.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>

namespace host {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// Writes every byte, again after a signal. Throws DosError naming `path`.
void WriteAll(int fd, const char* bytes, size_t size, const std::string& path);

}  // namespace host
