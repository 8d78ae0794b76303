/*
 * Lists, fetches and flags INBOX mail by turning each step into a request on the one CurlSession
 * and judging the server's answer. Listing gives UIDs, which the fetch and flag calls then take.
 * Both fetches pass through the same check, which reads the session's reply lines and so has to
 * run before another request replaces them.
 */
#include "outside/wpost/transport/net_imap.h"

#include <algorithm>
#include <optional>
#include <set>

#include "outside/wpost/transport/net_replies.h"

namespace wpost {

namespace {
constexpr const char* kInbox = "/INBOX";
using Request = CurlSession::Request;
}  // namespace

NetFailure ImapSource::Unseen(std::vector<unsigned long>& uids, unsigned long& uidValidity) {
  uids.clear();
  uidValidity = 0;
  std::set<unsigned long> named;  // a UID named twice would be fetched twice
  // The mailbox's size comes with its selection, in the first window's reply lines, and again
  // with a later answer when mail arrives meanwhile. Unknown, the rest is asked for at once.
  std::optional<unsigned long> exists;
  // With 1200 messages the ranges are 1:500, 501:1000 and 1001:1500, and the loop ends there as
  // 1501 > 1200. With no size given it asks 1:500, then 501:* and ends.
  for (unsigned long first = 1;; first += kSearchWindow) {
    const bool rest = first > 1 && !exists;
    const std::string range =
        std::to_string(first) + ":" + (rest ? "*" : std::to_string(first + kSearchWindow - 1));
    std::string body;
    NetFailure failure =
        session_.Perform(Request::Command(kInbox, "UID SEARCH UNSEEN " + range), &body);
    // UIDs from earlier windows stay in the list, so it is complete only when no failure is
    // returned.
    if (failure.Failed()) return failure;
    if (first == 1) uidValidity = ParseUidValidity(session_.Replies()).value_or(0);
    // The larger count is kept, so a smaller one reported later cannot end the search early.
    if (auto n = ParseImapExists(session_.Replies())) exists = std::max(exists.value_or(0), *n);
    std::vector<unsigned long> window = ParseImapSearch(body);
    std::sort(window.begin(), window.end());
    window.erase(std::unique(window.begin(), window.end()), window.end());
    // Repeats are already dropped, so they do not count against the window; the open-ended range
    // has no bound to check.
    if (!rest && window.size() > kSearchWindow)
      return {NetProblem::Other,
              session_.Access().url.HostPort() +
                  " gave a list of unseen mail that cannot be right (more messages than asked for)",
              "bad reply"};
    for (unsigned long uid : window)
      if (named.insert(uid).second) uids.push_back(uid);
    if (rest || (exists && first + kSearchWindow > *exists)) return {};
  }
}

NetFailure ImapSource::CheckAnswer(unsigned long uid, long long received) {
  const ImapFetchAnswer answer = ParseImapFetchAnswer(session_.Replies());
  const std::string name = session_.Access().url.HostPort();
  if (answer.uid != uid)
    return {NetProblem::Other, name + " answered with another message than the one asked for",
            "wrong mail"};
  // An answer that announced no size counts as cut short too, since nothing proves it whole.
  if (!answer.literalSize || *answer.literalSize != static_cast<unsigned long long>(received))
    return {NetProblem::Broken, "the message from " + name + " did not come whole", "cut short"};
  return {};
}

NetFailure ImapSource::Fetch(unsigned long uid, std::string& bytes, size_t limit) {
  NetFailure failure = session_.Perform(
      Request::Message(std::string(kInbox) + ";UID=" + std::to_string(uid), limit), &bytes);
  if (!failure.Failed()) failure = CheckAnswer(uid, static_cast<long long>(bytes.size()));
  if (failure.Failed()) bytes.clear();
  return failure;
}

NetFailure ImapSource::Fetch(unsigned long uid, host::SpoolFile& spool, size_t limit) {
  // Perform appends to a spool, whereas it clears a string body itself.
  spool.Clear();
  NetFailure failure =
      session_.Perform(Request::Message(std::string(kInbox) + ";UID=" + std::to_string(uid), limit),
                       nullptr, &spool);
  if (!failure.Failed()) failure = CheckAnswer(uid, session_.Received());
  if (failure.Failed()) spool.Clear();
  return failure;
}

NetFailure ImapSource::SetSeen(unsigned long uid, bool seen) {
  // For UID 7, setting gives "UID STORE 7 +FLAGS.SILENT (\Seen)"; plus and minus leave the
  // message's other flags alone.
  std::string command =
      "UID STORE " + std::to_string(uid) + (seen ? " +" : " -") + "FLAGS.SILENT (\\Seen)";
  std::string ignored;
  return session_.Perform(Request::Command(kInbox, command), &ignored);
}

}  // namespace wpost
