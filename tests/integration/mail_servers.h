// Real mail servers for one test, on 127.0.0.1 with a configuration and certificates of
// their own in a temporary directory: Dovecot (IMAP and POP3, each by STARTTLS and with TLS
// at once) and Postfix (submission by STARTTLS and with TLS at once, SASL through Dovecot),
// Postfix delivering the domain example.test into the Maildirs that Dovecot serves.
//
//   MailServers servers(password);      // alice@example.test logs in with it
//   ... smtp://127.0.0.1:servers.smtpPort ...
//   servers.WaitForMessages(1);
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "integration/child_process.h"
#include "integration/test_certificates.h"

namespace integration {

namespace fs = std::filesystem;

inline constexpr const char* kLogin = "alice";
inline constexpr const char* kAddress = "alice@example.test";

// Why the servers cannot run on this machine ("not root", a program missing), for the skip
// message; empty when they can.
std::string WhyServersCannotRun();

// Free TCP ports on 127.0.0.1, all different (bound and released).
std::vector<int> FreePorts(size_t count);
int FreePort();
// Whether something accepts connections on 127.0.0.1:port within the time.
bool WaitForPort(int port, std::chrono::milliseconds limit);

class MailServers {
 public:
  // Starts both servers and waits until they accept connections. Throws std::runtime_error
  // with the servers' logs when they do not come up.
  explicit MailServers(const std::string& password);
  // Stops them and removes the directory.
  ~MailServers();
  MailServers(const MailServers&) = delete;
  MailServers& operator=(const MailServers&) = delete;

  int smtpPort = 0, smtpsPort = 0, imapPort = 0, imapsPort = 0, pop3Port = 0, pop3sPort = 0;
  TestCertificates tls;

  // The files of alice's Maildir (new/ and cur/), by path.
  std::vector<fs::path> Messages() const;
  // Waits until the Maildir holds at least `count` messages (Postfix delivers after it has
  // answered). Whether it came to that.
  bool WaitForMessages(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) const;
  // Delivers a mail straight into alice's Maildir (new/), as Postfix would.
  void Put(const std::string& raw, const std::string& name);
  // The servers' logs, for a failure message.
  std::string Logs() const;

  fs::path dir;

 private:
  void WriteConfiguration(const std::string& password);

  ChildProcess dovecot_, postfix_;
};

}  // namespace integration
