// Servers that misbehave, on 127.0.0.1, each run by a thread of the test until it is
// destroyed:
// - SilentServer greets and answers as a script says, then says nothing more, the
//   connection left open: a server that stops answering half-way.
// - StallingProxy passes a connection through to a real server until the server has sent a
//   number of bytes, then passes nothing more either way, the connections left open.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace integration {

class SilentServer {
 public:
  // `greeting` is sent on connecting; then each line received gets the next of `replies`
  // (each sent as it is, so it carries its own line ends); after the last, silence.
  SilentServer(std::string greeting, std::vector<std::string> replies);
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int Port() const { return port_; }
  int Connections() const { return connections_; }
  // Lines the client sent, as received (for checking that nothing secret crossed).
  std::string Received() const;

 private:
  void Serve();

  int listener_ = -1, stop_[2] = {-1, -1}, port_ = 0;
  std::string greeting_;
  std::vector<std::string> replies_;
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

class StallingProxy {
 public:
  // Only the first connection stalls; later ones are passed through whole.
  StallingProxy(int targetPort, long long serverBytesPassed);
  ~StallingProxy();
  StallingProxy(const StallingProxy&) = delete;
  StallingProxy& operator=(const StallingProxy&) = delete;

  int Port() const { return port_; }
  // Whether the stall has come (the server had sent that many bytes).
  bool Stalled() const { return stalled_; }

 private:
  void Serve();

  int listener_ = -1, stop_[2] = {-1, -1}, port_ = 0, target_;
  long long limit_;
  std::atomic<bool> stalled_{false};
  std::thread thread_;
};

}  // namespace integration
