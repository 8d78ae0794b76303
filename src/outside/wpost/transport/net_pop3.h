// The mailbox of a POP3 server (pop3:// with STARTTLS, or pop3s://): its listing with each
// message's UIDL and size, a message fetched whole, and deletion, which only a setting asks
// for. POP3 numbers messages anew in each session, so a message is named by its number and
// UIDL together, and its number checked again whenever the connection had to be made anew.
// A UIDL that a server gives to more than one message names none of them across sessions.
#pragma once

#include <functional>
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
  // The message whole: only what ended with the server's final "." line, the connection still
  // there after it. When the connection had to be made anew its number is looked up again (and
  // corrected in `message`); a message no longer there is NetProblem::Gone, one whose UIDL has
  // become another's too cannot be told apart any more (NetProblem::Other).
  NetFailure Fetch(Pop3Message& message, std::string& bytes, size_t limit);
  // The same into a spool file, so that the message is never held whole.
  NetFailure Fetch(Pop3Message& message, host::SpoolFile& spool, size_t limit);
  // Lists the mailbox again and marks deleted each message `wanted` picks (given the message
  // as now listed and whether its UIDL is its own alone); the server deletes them when the
  // session ends. All of it happens on one connection: when it had to be made anew half-way,
  // the marks are taken back (RSET) and nothing is deleted. `deleted` counts the marks.
  using Wanted = std::function<bool(const Pop3Message& now, bool uidlUnique)>;
  NetFailure Delete(const Wanted& wanted, int& deleted);
  // Counts the connections made: message numbers hold within one.
  int Connection() const { return connection_; }

  void WatchBytes(ByteWatch watch) { session_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) { session_.StopWhen(std::move(stop)); }

 private:
  // Runs a request and counts a new connection.
  NetFailure Run(const CurlSession::Request& request, std::string* body = nullptr,
                 host::SpoolFile* spool = nullptr);
  NetFailure Uidl(std::vector<Pop3Message>& messages);
  // Looks the message up by its UIDL after a new connection.
  NetFailure Renumber(Pop3Message& message);
  NetFailure FetchInto(Pop3Message& message, std::string* bytes, host::SpoolFile* spool,
                       size_t limit);

  CurlSession session_;
  int connection_ = 0;
  int listedIn_ = -1;  // the connection whose numbers `message`s carry
};

}  // namespace wpost
