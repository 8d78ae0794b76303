// The mailbox of a POP3 server (pop3:// with STARTTLS, or pop3s://): its listing with each
// message's UIDL and size, a message fetched whole, and deletion, which only a setting asks
// for. POP3 numbers messages anew in each session, so a message is always named by its UIDL
// and its number checked again whenever the connection had to be made anew.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "outside/wpost/transport/net_curl.h"

namespace wpost {

struct Pop3Message {
  int number = 0;   // in the session that listed it
  std::string uid;  // UIDL: the same in every session
  long long size = 0;
};

class Pop3Source {
 public:
  explicit Pop3Source(const ServerAccess& access) : session_(access) {}

  // Every message of the mailbox, in the server's order.
  NetFailure List(std::vector<Pop3Message>& messages);
  // The message whole. When the connection had to be made anew its number is looked up again
  // (and corrected in `message`); a message no longer there is NetProblem::Gone.
  NetFailure Fetch(Pop3Message& message, std::string& bytes, size_t limit);
  // The same into a spool file, so that the message is never held whole.
  NetFailure Fetch(Pop3Message& message, host::SpoolFile& spool, size_t limit);
  // Marks the messages with these UIDLs deleted; the server deletes them when the session
  // ends. All of it happens on one connection: when it had to be made anew half-way, the
  // marks are taken back (RSET) and nothing is deleted. `deleted` counts the marks.
  NetFailure Delete(const std::set<std::string>& uids, int& deleted);

  void WatchBytes(ByteWatch watch) { session_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) { session_.StopWhen(std::move(stop)); }

 private:
  NetFailure Uidl(std::vector<Pop3Message>& messages);
  NetFailure FetchInto(Pop3Message& message, std::string* bytes, host::SpoolFile* spool,
                       size_t limit);

  CurlSession session_;
};

}  // namespace wpost
