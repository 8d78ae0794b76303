// The INBOX of an IMAP server (imap:// with STARTTLS, or imaps://), as the receive step uses
// it: which messages are unseen, a message fetched whole, and its \Seen flag set or taken
// back. Nothing is ever expunged.
#pragma once

#include <string>
#include <vector>

#include "outside/wpost/transport/net_curl.h"

namespace wpost {

// Message numbers searched in one request: an answer of this many UIDs of ten digits stays
// well under the 8 KB line that libcurl 7.88 keeps whole (and its later 64 KB limit).
inline constexpr unsigned long kSearchWindow = 500;

class ImapSource {
 public:
  explicit ImapSource(const ServerAccess& access) : session_(access) {}

  // The UIDs of the INBOX's unseen messages, oldest first, and the mailbox's UIDVALIDITY (0
  // when the server gave none). The search goes through the mailbox a window of message
  // numbers at a time, so that no answer grows longer than libcurl reads whole (it cuts a
  // long line short without a word); an answer that names more messages than its window
  // holds cannot be right, and fails the listing.
  NetFailure Unseen(std::vector<unsigned long>& uids, unsigned long& uidValidity);
  // The message whole. The server flags it \Seen as it sends it (RFC 3501's BODY[]). Only an
  // answer for the UID asked, whose literal came to its full size, is the message; any other
  // fails (NetProblem::Other), the bytes cleared.
  NetFailure Fetch(unsigned long uid, std::string& bytes, size_t limit);
  // The same into a spool file, so that the message is never held whole.
  NetFailure Fetch(unsigned long uid, host::SpoolFile& spool, size_t limit);
  // Sets or takes back the \Seen flag.
  NetFailure SetSeen(unsigned long uid, bool seen);

  void WatchBytes(ByteWatch watch) { session_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) { session_.StopWhen(std::move(stop)); }

 private:
  // The answer just fetched is the message asked for, whole.
  NetFailure CheckAnswer(unsigned long uid, long long received);

  CurlSession session_;
};

}  // namespace wpost
