// Real mail servers for one test, on 127.0.0.1 with a configuration and certificates of
// their own in a temporary directory: Dovecot (IMAP and POP3, each by STARTTLS and with TLS
// at once) and Postfix (submission by STARTTLS and with TLS at once, SASL through Dovecot),
// Postfix delivering the domain example.test into the Maildirs that Dovecot serves.
//
//   MailServers servers(password);      // alice@example.test logs in with it
//   ... smtp://127.0.0.1:servers.smtpPort ...
//   servers.WaitForMessages(1);
//
// A test that only receives can do with Dovecot alone (MailServers(password, kDovecotOnly)),
// and so runs where Postfix is not installed: scripts/install-deps leaves it out where another
// mail server is installed, which installing Postfix would remove.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "integration/child_process.h"
#include "integration/port_lease.h"
#include "integration/test_certificates.h"
#include "support/scratch_dir.h"

namespace integration {

namespace fs = std::filesystem;

inline constexpr const char* kLogin = "alice";
inline constexpr const char* kAddress = "alice@example.test";

enum class Servers { kDovecotOnly, kDovecotAndPostfix };
inline constexpr Servers kDovecotOnly = Servers::kDovecotOnly;

// Why the servers cannot run on this machine ("not root", a program missing), for the skip
// message; empty when they can.
std::string WhyServersCannotRun(Servers servers);

// Whether something accepts connections on 127.0.0.1:port within the time.
bool WaitForPort(int port, std::chrono::milliseconds limit);

class MailServers {
 public:
  // Starts the servers and waits until they accept connections. Throws std::runtime_error
  // with the servers' logs when they do not come up. Without Postfix the two submission
  // ports are leased all the same, with nothing listening on them.
  explicit MailServers(const std::string& password, Servers servers = Servers::kDovecotAndPostfix);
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

  testing_support::ScratchDir scratch{"wpost-servers"};  // removed once the servers stop
  fs::path dir = scratch.Path();

 private:
  void WriteConfiguration(const std::string& password);

  PortLease ports_{6};  // held until the servers have stopped
  ChildProcess dovecot_, postfix_;
};

}  // namespace integration
