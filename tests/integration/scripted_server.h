// A mail server on 127.0.0.1 that speaks TLS from the start (imaps or pop3s), lets any login
// in and serves a mailbox the test gives it, with one of the ways a server can mislead its
// client: UIDLs that are not unique (the mailbox's own), a POP3 message cut short before its
// final line, an IMAP answer for another UID than the one asked, the connection closed in the
// middle of a run of fetches, a search answer of a great many UIDs. It keeps what a real
// server would: which messages are flagged seen and which were deleted.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "integration/test_certificates.h"
#include "integration/tls_test_server.h"

namespace integration {

struct ScriptedMail {
  std::string uidl;       // POP3
  unsigned long uid = 0;  // IMAP
  std::string text;       // with CR LF line ends
};

struct ServerFaults {
  int cutRetr = 0;  // POP3: RETR of this number sends "+OK 300 octets", `cutText` and closes
  std::string cutText = "From: x\r\n";
  unsigned long wrongUidFor = 0;    // IMAP: a fetch of this UID is answered with the next mail
  int closeInFetch = 0;             // this fetch (1 for the first) stops half-way and closes
  unsigned long searchAnswers = 0;  // IMAP: every search is answered with UIDs 1 to this
};

class ScriptedServer {
 public:
  enum class Protocol { Imaps, Pop3s };
  ScriptedServer(Protocol protocol, const TestCertificates& tls, std::vector<ScriptedMail> mails,
                 ServerFaults faults = {});
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return server_.Port(); }
  // Indexes into the mailbox (0 for the first): IMAP messages flagged \Seen now, POP3 messages
  // deleted at the end of a session.
  std::set<size_t> Seen() const;
  std::set<size_t> Deleted() const;
  std::string Commands() const;

 private:
  void Talk(void* ssl);
  bool TalkImap(void* ssl, const std::string& tag, const std::string& command);
  bool TalkPop3(void* ssl, const std::string& command, std::set<size_t>& marked);
  // The message's index for an IMAP UID; mails_.size() when there is none.
  size_t ByUid(unsigned long uid) const;

  Protocol protocol_;
  std::vector<ScriptedMail> mails_;
  ServerFaults faults_;
  int fetches_ = 0;
  mutable std::mutex mutex_;
  std::set<size_t> seen_, deleted_;
  std::string commands_;
  TlsTestServer server_;  // last: its thread stops before the rest goes
};

}  // namespace integration
