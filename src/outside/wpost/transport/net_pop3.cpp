/*
 * Lists, fetches and deletes the mail of a POP3 mailbox over one curl session, which may have to
 * connect anew for a command. Message numbers hold only within a session, so List, FetchInto and
 * Delete look at session_.Connected() after a command: true means that it ran on a new connection
 * and that numbers listed earlier no longer count. Uidl gives valid numbers again, and the UIDL is
 * what ties a message to its new number.
 */
#include "outside/wpost/transport/net_pop3.h"

#include <cstdlib>
#include <map>

#include "outside/wpost/transport/net_replies.h"

namespace wpost {

using Request = CurlSession::Request;

NetFailure Pop3Source::Uidl(std::vector<Pop3Message>& messages) {
  std::string body;
  NetFailure failure = session_.Perform(Request::Command("/", "UIDL"), &body);
  if (failure.Failed()) return failure;
  messages.clear();
  for (const Pop3Item& item : ParsePop3Listing(body)) messages.push_back({item.number, item.value});
  return {};
}

NetFailure Pop3Source::List(std::vector<Pop3Message>& messages) {
  NetFailure failure = Uidl(messages);
  if (failure.Failed()) return failure;
  std::string body;
  failure = session_.Perform(Request::Url("/"), &body);  // LIST: the sizes
  if (failure.Failed()) return failure;
  // UIDL gives no sizes and LIST no UIDLs, so the two listings are joined by message number, which
  // holds only if both ran in one session.
  std::map<int, long long> sizes;
  for (const Pop3Item& item : ParsePop3Listing(body))
    sizes[item.number] = std::atoll(item.value.c_str());
  // Numbers are only good within one session: when LIST needed a new connection, list anew.
  if (session_.Connected()) return Uidl(messages);
  // A message that LIST did not name gets size 0, the same as after a listing made anew.
  for (Pop3Message& m : messages) m.size = sizes.count(m.number) ? sizes[m.number] : 0;
  return {};
}

NetFailure Pop3Source::Fetch(Pop3Message& message, std::string& bytes, size_t limit) {
  return FetchInto(message, &bytes, nullptr, limit);
}

NetFailure Pop3Source::Fetch(Pop3Message& message, host::SpoolFile& spool, size_t limit) {
  return FetchInto(message, nullptr, &spool, limit);
}

// Each caller passes one target and null for the other. The target is cleared before each attempt,
// so that a broken try leaves nothing in front of the next.
NetFailure Pop3Source::FetchInto(Pop3Message& message, std::string* bytes, host::SpoolFile* spool,
                                 size_t limit) {
  auto clear = [&] {
    if (bytes) bytes->clear();
    if (spool) spool->Clear();
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    clear();
    NetFailure failure = session_.Perform(
        Request::Message("/" + std::to_string(message.number), limit), bytes, spool);
    if (failure.Failed() || !session_.Connected()) return failure;
    // A new session: is the message still under that number?
    std::vector<Pop3Message> now;
    failure = Uidl(now);
    if (failure.Failed()) return failure;
    bool found = false;
    for (const Pop3Message& m : now) {
      if (m.uid != message.uid) continue;
      found = true;
      // The number still fits and the UIDL listing ran on the same connection as the fetch, so the
      // right message was fetched. Had it moved from 5 to 3, the loop would fetch again under 3.
      if (m.number == message.number && !session_.Connected()) return {};
      message.number = m.number;
    }
    if (!found) {
      clear();
      return {NetProblem::Gone, "the message is no longer on " + session_.Access().url.HostPort(),
              "gone"};
    }
  }
  // What the last attempt brought may be another message, so it is not left for the caller.
  clear();
  return {NetProblem::Broken,
          "the connection to " + session_.Access().url.HostPort() + " keeps breaking off",
          "broken"};
}

NetFailure Pop3Source::Delete(const std::set<std::string>& uids, int& deleted) {
  deleted = 0;
  std::vector<Pop3Message> now;
  NetFailure failure = Uidl(now);
  if (failure.Failed()) return failure;
  // POP3 does not renumber within a session, so one listing serves for all the DELE commands.
  for (const Pop3Message& m : now) {
    if (!uids.count(m.uid)) continue;
    failure = session_.Perform(Request::Quiet("/" + std::to_string(m.number), "DELE"));
    if (!failure.Failed() && session_.Connected()) {
      // The number was from the old session: take the mark back.
      session_.Perform(Request::Quiet("/", "RSET"));
      deleted = 0;
      return {NetProblem::Broken,
              "the connection to " + session_.Access().url.HostPort() +
                  " broke off while deleting; nothing was deleted",
              "broken"};
    }
    if (failure.Failed()) return failure;  // the marks made so far stand
    ++deleted;
  }
  return {};
}

}  // namespace wpost
