/*
 * Words the IMAP requests for one mailbox and runs them on a CurlSession. Unseen gives the UIDs
 * that Fetch and SetSeen take.
 */
#include "outside/wpost/transport/net_imap.h"

#include "outside/wpost/transport/net_replies.h"

namespace wpost {

namespace {
constexpr const char* kInbox = "/INBOX";
using Request = CurlSession::Request;
}  // namespace

NetFailure ImapSource::Unseen(std::vector<unsigned long>& uids, unsigned long& uidValidity) {
  std::string body;
  NetFailure failure = session_.Perform(Request::Command(kInbox, "UID SEARCH UNSEEN"), &body);
  if (failure.Failed()) return failure;
  // Both results are set only after success. UIDVALIDITY comes from the reply lines, which the
  // next request clears.
  uids = ParseImapSearch(body);
  uidValidity = ParseUidValidity(session_.Replies()).value_or(0);
  return {};
}

NetFailure ImapSource::Fetch(unsigned long uid, std::string& bytes, size_t limit) {
  return session_.Perform(
      Request::Message(std::string(kInbox) + ";UID=" + std::to_string(uid), limit), &bytes);
}

NetFailure ImapSource::Fetch(unsigned long uid, host::SpoolFile& spool, size_t limit) {
  // Perform empties a string but only appends to a spool, so the remains of an earlier message
  // must go first.
  spool.Clear();
  return session_.Perform(
      Request::Message(std::string(kInbox) + ";UID=" + std::to_string(uid), limit), nullptr,
      &spool);
}

NetFailure ImapSource::SetSeen(unsigned long uid, bool seen) {
  // UID 7 with seen true gives "UID STORE 7 +FLAGS.SILENT (\Seen)".
  std::string command =
      "UID STORE " + std::to_string(uid) + (seen ? " +" : " -") + "FLAGS.SILENT (\\Seen)";
  std::string ignored;
  return session_.Perform(Request::Command(kInbox, command), &ignored);
}

}  // namespace wpost
