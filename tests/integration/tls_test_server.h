// The listening half of the tests' scripted mail servers: TLS from the start on a port of
// 127.0.0.1, one client at a time on a thread of its own, each connection handed to the
// server's `talk` after the handshake. The destructor stops the thread, so a server that holds
// one as its last member is never talked to after its other members are gone.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "integration/test_certificates.h"

struct ssl_st;

namespace integration {

class TlsTestServer {
 public:
  using Talk = std::function<void(ssl_st* ssl)>;
  // `what` names the server in the exception thrown when it cannot listen.
  TlsTestServer(const TestCertificates& tls, const std::string& what, Talk talk);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  int Port() const { return port_; }
  // Readable once the server is being stopped (for a talk that waits).
  int StopFd() const { return stop_[0]; }

 private:
  void Serve();

  Talk talk_;
  void* context_ = nullptr;
  int listener_ = -1, stop_[2] = {-1, -1}, port_ = 0;
  std::thread thread_;
};

// One line from the client, without its line end; false when the client is gone.
bool ReadLine(ssl_st* ssl, std::string& line);
void Send(ssl_st* ssl, const std::string& text);
std::string Upper(std::string text);

}  // namespace integration
