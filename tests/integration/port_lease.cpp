#include "integration/port_lease.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace integration {

namespace {

constexpr int kLowest = 1024, kHighest = 65535, kMostPorts = 8192;

// The shared lock file, made readable and writable by every user, for the tests may run as
// root in one tree and as an ordinary user in another. An existing file is opened without
// O_CREAT: in a sticky /tmp that would be refused for a file another user made.
int OpenLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fchmod(fd, 0666);  // whatever the umask
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// An open-file-description lock on the port's byte: it conflicts with every other open of
// the file, in this process too, and ends when the file is closed, however the process ends.
bool Lock(int fd, int port, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = port;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether a server could listen on 127.0.0.1:port now. SO_REUSEADDR as the servers set it,
// so that connections of an earlier test still in TIME_WAIT do not count.
bool Bindable(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool free = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return free;
}

}  // namespace

PortRange LeasablePorts(const std::string& localPortRange) {
  std::istringstream in(localPortRange);
  int low = 32768, high = 60999;  // the kernel's default
  if (!(in >> low >> high) || low < kLowest || high > kHighest || low > high) {
    low = 32768;
    high = 60999;
  }
  if (low - kLowest >= 1024) return {std::max(kLowest, low - kMostPorts), low - 1};
  if (kHighest - high >= 1024) return {high + 1, std::min(kHighest, high + kMostPorts)};
  throw std::runtime_error("the kernel's local port range (" + std::to_string(low) + "-" +
                           std::to_string(high) + ") leaves no ports for test servers");
}

PortRange LeasablePorts() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LeasablePorts(text);
}

PortLease::PortLease(size_t count, PortRange range, const std::string& lockFile) {
  lockFile_ = OpenLockFile(lockFile);
  if (lockFile_ < 0)
    throw std::runtime_error("cannot open the port lock file " + lockFile + ": " +
                             std::strerror(errno));
  // Each lease starts at a place of its own, so that tests starting together seldom try the
  // same ports.
  const int size = range.last - range.first + 1;
  std::random_device seed;
  const int start = std::uniform_int_distribution<int>(0, size - 1)(seed);
  for (int i = 0; i < size && ports_.size() < count; ++i) {
    const int port = range.first + (start + i) % size;
    if (!Lock(lockFile_, port, F_WRLCK)) continue;
    if (Bindable(port)) {
      ports_.push_back(port);
    } else {
      Lock(lockFile_, port, F_UNLCK);
    }
  }
  if (ports_.size() < count) {
    close(lockFile_);
    throw std::runtime_error("fewer than " + std::to_string(count) + " free ports in " +
                             std::to_string(range.first) + "-" + std::to_string(range.last));
  }
}

PortLease::~PortLease() {
  close(lockFile_);  // ends every lock of the lease
}

}  // namespace integration
