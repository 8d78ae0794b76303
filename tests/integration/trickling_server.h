// A mail server on 127.0.0.1 that speaks TLS from the start (imaps or pop3s), lets any login
// in, lists one message and then sends that message a byte at a time, one every
// `delayMs`: a server that never stops answering, only too slowly to ever finish. It records
// the commands it was given (a flag set, a deletion).
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "integration/test_certificates.h"
#include "integration/tls_test_server.h"

namespace integration {

class TricklingServer {
 public:
  enum class Protocol { Imaps, Pop3s };
  // The message it announces is `size` bytes long.
  TricklingServer(Protocol protocol, const TestCertificates& tls, long long size, int delayMs);
  TricklingServer(const TricklingServer&) = delete;
  TricklingServer& operator=(const TricklingServer&) = delete;

  int Port() const { return server_.Port(); }
  bool Trickling() const { return trickling_; }  // the message has begun
  std::string Commands() const;

 private:
  void Talk(void* ssl);

  Protocol protocol_;
  long long size_;
  int delayMs_;
  std::atomic<bool> trickling_{false};
  mutable std::mutex mutex_;
  std::string commands_;
  TlsTestServer server_;  // last: its thread stops before the rest goes
};

}  // namespace integration
