// The local mail service wpost uses when WPOST.PAR names no outgoing command or incoming
// Maildir: the directory DataPath\MAILSVC\ holds one Maildir per local user, and sending
// delivers into the Maildir of every recipient. An address's part before "@" names the user
// (the domain is not looked at), so a message sent to one's own user name comes back on the
// next receive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"
#include "outside/wpost/transport/mail_sink.h"
#include "outside/wpost/transport/maildir.h"

namespace wpost {

inline constexpr const char* kLocalServiceDir = "MAILSVC";

// The user's Maildir name for an address: the part before "@" with every character but
// letters, digits, ".", "-" and "_" made "_", at most 64 characters; empty when nothing is
// left (or it would be "." or ".."). Names are matched without regard to case.
std::string LocalMailboxName(std::string_view address);

// DataPath\MAILSVC\<name> as a Maildir on the host.
Maildir LocalMaildir(const host::DosFs& fs, const std::string& dataPath, const std::string& name);

// Delivers the message to each recipient's Maildir (made when missing), once per Maildir.
// Returns "" or why it failed for a recipient ("bad recipient x"); a failure on the disk is
// thrown (DosError). A failure after some deliveries
// leaves those delivered.
std::string DeliverLocally(host::DosFs& fs, const std::string& dataPath,
                           const std::vector<std::string>& recipients, std::string_view message);

// Sending through the local service.
class LocalServiceSink : public MailSink {
 public:
  LocalServiceSink(host::DosFs& fs, std::string dataPath)
      : fs_(fs), dataPath_(std::move(dataPath)) {}

  Handover Send(const BuiltMail& mail) override;

 private:
  host::DosFs& fs_;
  std::string dataPath_;
};

}  // namespace wpost
