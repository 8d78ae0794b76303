#include "integration/fake_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace integration {

namespace {

// A listening socket on 127.0.0.1 and a free port; the port through `port`.
int Listen(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port was left 0, so bind picks a free one, and getsockname writes it back into addr.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(fd, 4) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port = ntohs(addr.sin_port);
  return fd;
}

// The caller closes the socket it gets; -1 means nothing accepted the connection.
int ConnectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// send may take only part of the data, hence the loop. A peer that has gone ends it quietly:
// MSG_NOSIGNAL keeps SIGPIPE from killing the test.
void SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Waits until one of the descriptors can be read; false when `stop` can (the end) or on error.
bool WaitReadable(const std::vector<int>& fds, int stop, std::vector<bool>& ready) {
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  polled.push_back({stop, POLLIN, 0});
  if (poll(polled.data(), polled.size(), -1) < 0) return errno == EINTR;
  if (polled.back().revents) return false;
  ready.assign(fds.size(), false);
  // poll reports a hang-up or an error without being asked; both count as ready, so that recv
  // finds the end.
  for (size_t i = 0; i < fds.size(); ++i) ready[i] = polled[i].revents != 0;
  return true;
}

void MakeStopPipe(int (&fds)[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// The join must come before the closing, or the thread could still be polling descriptors whose
// numbers have been given out again.
void EndThread(int (&stop)[2], std::thread& thread, int listener) {
  if (stop[1] >= 0 && write(stop[1], "x", 1) != 1) {
    // The pipe is ours and empty: a failed write leaves nothing to do but wait.
  }
  if (thread.joinable()) thread.join();
  for (int fd : {stop[0], stop[1], listener})
    if (fd >= 0) close(fd);
}

}  // namespace

SilentServer::SilentServer(std::string greeting, std::vector<std::string> replies)
    : greeting_(std::move(greeting)), replies_(std::move(replies)) {
  listener_ = Listen(port_);
  MakeStopPipe(stop_);
  thread_ = std::thread([this] { Serve(); });
}

SilentServer::~SilentServer() {
  EndThread(stop_, thread_, listener_);
}

std::string SilentServer::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void SilentServer::Serve() {
  std::vector<bool> ready;
  while (WaitReadable({listener_}, stop_[0], ready)) {
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++connections_;
    SendAll(client, greeting_.data(), greeting_.size());
    size_t next = 0;
    // The stop byte is never read from the pipe, so it ends this loop and then the outer one too.
    while (WaitReadable({client}, stop_[0], ready)) {
      char buffer[4096];
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      std::string chunk(buffer, static_cast<size_t>(n));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += chunk;
      }
      // Replies go by line ends, not by chunks: two lines in one chunk get two replies, and a line
      // split over two chunks gets one.
      for (char c : chunk)
        if (c == '\n' && next < replies_.size()) {
          SendAll(client, replies_[next].data(), replies_[next].size());
          ++next;
        }
    }
    close(client);  // the client gave up, or the test ends
  }
}

StallingProxy::StallingProxy(int targetPort, long long serverBytesPassed)
    : target_(targetPort), limit_(serverBytesPassed) {
  listener_ = Listen(port_);
  MakeStopPipe(stop_);
  thread_ = std::thread([this] { Serve(); });
}

StallingProxy::~StallingProxy() {
  EndThread(stop_, thread_, listener_);
}

void StallingProxy::Serve() {
  std::vector<bool> ready;
  bool first = true;
  while (WaitReadable({listener_}, stop_[0], ready)) {
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    bool stalls = first, stalled = false;
    first = false;
    long long passed = 0;
    int server = ConnectTo(target_);
    if (server < 0) {
      close(client);
      continue;
    }
    bool open = true;
    while (open && WaitReadable({client, server}, stop_[0], ready)) {
      for (int side = 0; side < 2 && open; ++side) {
        if (!ready[side]) continue;
        int from = side == 0 ? client : server, to = side == 0 ? server : client;
        char buffer[4096];
        ssize_t n = recv(from, buffer, sizeof buffer, 0);
        if (n <= 0) {
          open = false;
          break;
        }
        // Data is still read after the stall, so that a client hanging up is noticed and the next
        // connection gets its turn.
        if (stalled) continue;  // swallowed: the server "stopped answering"
        size_t pass = static_cast<size_t>(n);
        if (side == 1 && stalls) {
          // With a limit of 153600, 151552 bytes passed and 4096 just read, only 2048 more go
          // through.
          if (passed + n >= limit_) {
            pass = static_cast<size_t>(limit_ - passed);
            stalled = stalled_ = true;
          }
          passed += static_cast<long long>(pass);
        }
        SendAll(to, buffer, pass);
      }
    }
    close(client);
    close(server);
  }
}

}  // namespace integration
