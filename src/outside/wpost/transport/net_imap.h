// The INBOX of an IMAP server (imap:// with STARTTLS, or imaps://), as the receive step uses
// it: which messages are unseen, a message fetched whole, and its \Seen flag set or taken
// back. Nothing is ever expunged.
#pragma once

#include <string>
#include <vector>

#include "outside/wpost/transport/net_curl.h"

namespace wpost {

class ImapSource {
 public:
  explicit ImapSource(const ServerAccess& access) : session_(access) {}

  // The UIDs of the INBOX's unseen messages, and the mailbox's UIDVALIDITY (0 when the server
  // gave none).
  NetFailure Unseen(std::vector<unsigned long>& uids, unsigned long& uidValidity);
  // The message whole. The server flags it \Seen as it sends it (RFC 3501's BODY[]).
  NetFailure Fetch(unsigned long uid, std::string& bytes, size_t limit);
  // The same into a spool file, so that the message is never held whole.
  NetFailure Fetch(unsigned long uid, host::SpoolFile& spool, size_t limit);
  // Sets or takes back the \Seen flag.
  NetFailure SetSeen(unsigned long uid, bool seen);

  void WatchBytes(ByteWatch watch) { session_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) { session_.StopWhen(std::move(stop)); }

 private:
  CurlSession session_;
};

}  // namespace wpost
