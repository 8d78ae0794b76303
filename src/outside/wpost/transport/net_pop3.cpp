#include "outside/wpost/transport/net_pop3.h"

#include <cstdlib>
#include <map>

#include "outside/wpost/transport/net_replies.h"

namespace wpost {

using Request = CurlSession::Request;

namespace {

NetFailure Broke(const CurlSession& session, const std::string& what) {
  return {NetProblem::Broken, "the connection to " + session.Access().url.HostPort() + " " + what,
          "broken"};
}

// curl passes a message's last line end on only with the final "." line: a message that
// stops short of it lacks the line end, or has lost a line of its own with it.
bool EndsWithLineEnd(const std::string* bytes, const host::SpoolFile* spool) {
  char tail[2] = {};
  if (bytes) {
    if (bytes->size() < 2) return false;
    tail[0] = (*bytes)[bytes->size() - 2];
    tail[1] = bytes->back();
  } else if (spool->Size() < 2 || spool->ReadAt(spool->Size() - 2, tail, 2) != 2) {
    return false;
  }
  return tail[0] == '\r' && tail[1] == '\n';
}

}  // namespace

NetFailure Pop3Source::Run(const Request& request, std::string* body, host::SpoolFile* spool) {
  NetFailure failure = session_.Perform(request, body, spool);
  if (session_.Connected()) ++connection_;
  return failure;
}

NetFailure Pop3Source::Uidl(std::vector<Pop3Message>& messages) {
  std::string body;
  NetFailure failure = Run(Request::Command("/", "UIDL"), &body);
  if (failure.Failed()) return failure;
  messages.clear();
  for (const Pop3Item& item : ParsePop3Listing(body)) messages.push_back({item.number, item.value});
  listedIn_ = connection_;
  return {};
}

NetFailure Pop3Source::List(std::vector<Pop3Message>& messages) {
  NetFailure failure = Uidl(messages);
  if (failure.Failed()) return failure;
  std::string body;
  failure = Run(Request::Url("/"), &body);  // LIST: the sizes
  if (failure.Failed()) return failure;
  std::map<int, long long> sizes;
  for (const Pop3Item& item : ParsePop3Listing(body))
    sizes[item.number] = std::atoll(item.value.c_str());
  // Numbers are only good within one session: when LIST needed a new connection, list anew.
  if (listedIn_ != connection_) return Uidl(messages);
  for (Pop3Message& m : messages) m.size = sizes.count(m.number) ? sizes[m.number] : 0;
  return {};
}

NetFailure Pop3Source::Fetch(Pop3Message& message, std::string& bytes, size_t limit) {
  return FetchInto(message, &bytes, nullptr, limit);
}

NetFailure Pop3Source::Fetch(Pop3Message& message, host::SpoolFile& spool, size_t limit) {
  return FetchInto(message, nullptr, &spool, limit);
}

NetFailure Pop3Source::Renumber(Pop3Message& message) {
  std::vector<Pop3Message> now;
  NetFailure failure = Uidl(now);
  if (failure.Failed()) return failure;
  int found = 0;
  for (const Pop3Message& m : now)
    if (m.uid == message.uid) {
      ++found;
      message.number = m.number;
    }
  const std::string name = session_.Access().url.HostPort();
  if (found == 0) return {NetProblem::Gone, "the message is no longer on " + name, "gone"};
  if (found > 1)
    return {NetProblem::Other, name + " gives its UIDL to more than one message now", "same UIDL"};
  return {};
}

NetFailure Pop3Source::FetchInto(Pop3Message& message, std::string* bytes, host::SpoolFile* spool,
                                 size_t limit) {
  auto clear = [&] {
    if (bytes) bytes->clear();
    if (spool) spool->Clear();
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    clear();
    // Under its number of an earlier connection it may be another message now.
    if (listedIn_ != connection_) {
      if (NetFailure failure = Renumber(message); failure.Failed()) return failure;
    }
    const int before = connection_;
    NetFailure failure =
        Run(Request::Message("/" + std::to_string(message.number), limit), bytes, spool);
    if (connection_ != before) continue;  // a new connection: the number is checked again
    if (failure.Failed()) {
      clear();
      return failure;
    }
    // Whole only when the final line came and the server is still there after it.
    bool whole = EndsWithLineEnd(bytes, spool);
    if (whole) whole = !Run(Request::Quiet("/", "NOOP")).Failed() && connection_ == before;
    if (whole) return {};
    clear();
    return Broke(session_, "broke off before the message's end");
  }
  clear();
  return Broke(session_, "keeps breaking off");
}

NetFailure Pop3Source::Delete(const Wanted& wanted, int& deleted) {
  deleted = 0;
  std::vector<Pop3Message> now;
  NetFailure failure = Uidl(now);
  if (failure.Failed()) return failure;
  std::map<std::string, int> uses;
  for (const Pop3Message& m : now) ++uses[m.uid];
  const int listed = connection_;
  for (const Pop3Message& m : now) {
    if (!wanted(m, uses[m.uid] == 1)) continue;
    failure = Run(Request::Quiet("/" + std::to_string(m.number), "DELE"));
    if (!failure.Failed() && connection_ != listed) {
      // The number was from the old session: take the mark back.
      session_.Perform(Request::Quiet("/", "RSET"));
      deleted = 0;
      return Broke(session_, "broke off while deleting; nothing was deleted");
    }
    if (failure.Failed()) return failure;  // the marks made so far stand
    ++deleted;
  }
  return {};
}

}  // namespace wpost
