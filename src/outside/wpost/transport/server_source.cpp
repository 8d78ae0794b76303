#include "outside/wpost/transport/server_source.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "outside/wpost/transport/failure_text.h"
#include "outside/wpost/transport/net_imap.h"
#include "outside/wpost/transport/net_pop3.h"

namespace wpost {

// What receiving needs of a server, whichever protocol it speaks. The memory calls throw
// DosError.
class RemoteBox {
 public:
  virtual ~RemoteBox() = default;
  // The messages to fetch, oldest first.
  virtual NetFailure Waiting(std::vector<IncomingMail>& mails) = 0;
  virtual NetFailure Fetch(const IncomingMail& mail, host::SpoolFile& spool) = 0;
  // The mail cannot be received: it is remembered, and passed over from now on.
  virtual void SetAside(const IncomingMail& mail) = 0;
  // Set by Waiting; 0 until then.
  int setAsideEarlier = 0;  // listed by the server, passed over
  // The message is in IN.BOX.
  virtual NetFailure Stored(const IncomingMail& mail) = 0;
  // The message could not be written into IN.BOX: it is to come again.
  virtual void NotStored(const IncomingMail&) {}
  // At the end of the step; `note` says what was done there, for the screen.
  virtual NetFailure Finish(std::string& /*note*/) { return {}; }
  virtual void WatchBytes(ByteWatch watch) = 0;
  virtual void StopWhen(std::function<bool()> stop) = 0;
};

namespace {

class ImapBox : public RemoteBox {
 public:
  ImapBox(const ServerAccess& access, NetMemory& memory)
      : source_(access), memory_(memory), account_(MailAccount(access.login, access.url.host)) {}

  NetFailure Waiting(std::vector<IncomingMail>& mails) override {
    std::vector<unsigned long> unseen;
    NetFailure failure = source_.Unseen(unseen, validity_);
    if (failure.Failed()) return failure;
    // Fetches begun in an earlier session and not finished: the server flagged those seen.
    const std::string prefix = std::to_string(validity_) + "/";
    std::set<std::string> owedKeys;
    // A set, so that a message both unseen and owed is fetched once, and in ascending order of
    // UID, which is the order of arrival.
    std::set<unsigned long> uids(unseen.begin(), unseen.end());
    for (const std::string& key : memory_.Keys(kImapOwed, account_)) {
      if (key.rfind(prefix, 0) != 0) continue;  // of a mailbox that has been made anew
      owedKeys.insert(key);
      uids.insert(std::strtoul(key.c_str() + prefix.size(), nullptr, 10));
    }
    // Drops the keys with another UIDVALIDITY: if it is now 1300, "1234/57" goes, as UID 57 may be
    // another message.
    memory_.KeepOnly(kImapOwed, account_, owedKeys);
    // Mail set aside stays unseen on the server and is passed over; what has gone, forgotten.
    std::set<std::string> refused;
    // Only unseen mail is looked up, so a refusal is remembered just as long as its message stays
    // unseen.
    for (unsigned long uid : unseen)
      if (memory_.Has(kRefused, account_, prefix + std::to_string(uid)))
        refused.insert(prefix + std::to_string(uid));
    memory_.KeepOnly(kRefused, account_, refused);
    setAsideEarlier = static_cast<int>(refused.size());
    mails.clear();
    for (unsigned long uid : uids)
      if (!refused.count(prefix + std::to_string(uid))) mails.push_back({std::to_string(uid), 0});
    return {};
  }

  NetFailure Fetch(const IncomingMail& mail, host::SpoolFile& spool) override {
    memory_.Add(kImapOwed, account_, Owed(mail));
    NetFailure failure = source_.Fetch(Uid(mail), spool, kLargestMail);
    if (failure.problem == NetProblem::Gone) memory_.Remove(kImapOwed, account_, Owed(mail));
    // An answer that is not the message whole leaves it unseen, as it was, when the server
    // can still be told so.
    if ((failure.problem == NetProblem::Other || failure.problem == NetProblem::Broken) &&
        !source_.SetSeen(Uid(mail), false).Failed())
      memory_.Remove(kImapOwed, account_, Owed(mail));
    return failure;
  }

  void SetAside(const IncomingMail& mail) override {
    // Added before the other entry is removed, so that a stop between the two leaves the message
    // remembered twice rather than not at all.
    memory_.Add(kRefused, account_, Owed(mail));
    memory_.Remove(kImapOwed, account_, Owed(mail));
  }

  NetFailure Stored(const IncomingMail& mail) override {
    // A failure here is reported but does not keep the entry: the message is stored, and a
    // leftover entry would fetch it again.
    NetFailure failure = source_.SetSeen(Uid(mail), true);
    // The fetch flagged it already; the message is in IN.BOX either way.
    memory_.Remove(kImapOwed, account_, Owed(mail));
    return failure;
  }

  // The owed entry stays as well, so the message comes again even if the flag cannot be taken
  // back.
  void NotStored(const IncomingMail& mail) override { source_.SetSeen(Uid(mail), false); }

  void WatchBytes(ByteWatch watch) override { source_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) override { source_.StopWhen(std::move(stop)); }

 private:
  static unsigned long Uid(const IncomingMail& mail) {
    return std::strtoul(mail.key.c_str(), nullptr, 10);
  }
  std::string Owed(const IncomingMail& mail) const {
    return std::to_string(validity_) + "/" + mail.key;
  }

  ImapSource source_;
  NetMemory& memory_;
  std::string account_;
  // Set by Waiting and part of every key, so no other call may build a key before it.
  unsigned long validity_ = 0;
};

class Pop3Box : public RemoteBox {
 public:
  Pop3Box(const ServerAccess& access, NetMemory& memory, bool deleteFetched)
      : source_(access),
        memory_(memory),
        account_(MailAccount(access.login, access.url.host)),
        deleteFetched_(deleteFetched) {}

  NetFailure Waiting(std::vector<IncomingMail>& mails) override {
    std::vector<Pop3Message> listed;
    NetFailure failure = source_.List(listed);
    if (failure.Failed()) return failure;
    std::set<std::string> onServer;
    std::map<std::string, int> uses;
    for (const Pop3Message& m : listed) {
      onServer.insert(m.uid);
      ++uses[m.uid];
    }
    // What has gone from the server need not be remembered any more.
    memory_.KeepOnly(kPop3Fetched, account_, onServer);
    memory_.KeepOnly(kRefused, account_, onServer);
    setAsideEarlier = static_cast<int>(memory_.Keys(kRefused, account_).size());
    mails.clear();
    listed_.clear();
    shared_.clear();
    for (const auto& [uid, count] : uses)
      if (count > 1) shared_.insert(uid);
    for (const Pop3Message& m : listed) {
      listed_[m.number] = m;
      // A UIDL given to two messages says nothing of either: both are fetched, by number.
      if (!shared_.count(m.uid) &&
          (memory_.Has(kPop3Fetched, account_, m.uid) || memory_.Has(kRefused, account_, m.uid)))
        continue;
      mails.push_back({m.uid, m.size, m.number});
    }
    return {};
  }

  NetFailure Fetch(const IncomingMail& mail, host::SpoolFile& spool) override {
    auto it = listed_.find(mail.number);
    if (it == listed_.end() || it->second.uid != mail.key)
      return {NetProblem::Gone, "the message is no longer listed", "gone"};
    NetFailure failure = source_.Fetch(it->second, spool, kLargestMail);
    fetchedIn_[mail.number] = source_.Connection();
    return failure;
  }

  void SetAside(const IncomingMail& mail) override {
    if (!Shared(mail)) memory_.Add(kRefused, account_, mail.key);
  }

  NetFailure Stored(const IncomingMail& mail) override {
    const Pop3Message& m = listed_[mail.number];
    // A shared UIDL would stand for the other message too: such a message is deleted, when
    // asked, by its number on the connection that fetched it, and otherwise comes again.
    if (Shared(mail))
      stored_.insert({m.number, fetchedIn_[mail.number]});
    else
      memory_.Add(kPop3Fetched, account_, mail.key);
    return {};
  }

  NetFailure Finish(std::string& note) override {
    if (!deleteFetched_) return {};
    const std::set<std::string> fetched = memory_.Keys(kPop3Fetched, account_);
    if (fetched.empty() && stored_.empty()) return {};
    int deleted = 0;
    NetFailure failure = source_.Delete(
        [&](const Pop3Message& now, bool own) {
          if (own) return fetched.count(now.uid) > 0;
          return stored_.count({now.number, source_.Connection()}) > 0;
        },
        deleted);
    if (deleted > 0)
      note = std::to_string(deleted) + " message" + (deleted == 1 ? "" : "s") +
             " already in IN.BOX deleted on the server (WPOST.PAR line 14).";
    return failure;
  }

  void WatchBytes(ByteWatch watch) override { source_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) override { source_.StopWhen(std::move(stop)); }

 private:
  bool Shared(const IncomingMail& mail) const { return shared_.count(mail.key) > 0; }

  Pop3Source source_;
  NetMemory& memory_;
  std::string account_;
  bool deleteFetched_;
  std::map<int, Pop3Message> listed_;     // by the number it was listed under
  std::set<std::string> shared_;          // UIDLs listed for more than one message
  std::map<int, int> fetchedIn_;          // listed number -> the connection that fetched it
  std::set<std::pair<int, int>> stored_;  // shared UIDLs in IN.BOX: number, connection
};

std::string CannotNote(const host::DosError& e) {
  return std::string("wpost cannot note it in ") + kNetMemoryFile + ": " +
         DescribeFailure(e).sentence;
}

}  // namespace

ServerSource::ServerSource(Secret password, ServerPreparation prepare, host::DosFs& fs,
                           const std::string& dataPath, bool pop3Delete)
    : password_(std::move(password)),
      prepare_(std::move(prepare)),
      fs_(fs),
      dataPath_(dataPath),
      memory_(fs, dataPath),
      pop3Delete_(pop3Delete) {}

// Defined here because RemoteBox is a complete type only in this file, which deleting box_
// requires.
ServerSource::~ServerSource() = default;

SourceProblem ServerSource::Prepare() {
  server_ = prepare_(password_);
  if (!server_.error.empty())
    return {true, "Nothing received: " + server_.error + ".", server_.words};
  name_ = server_.access.url.HostPort();
  const std::string cannotUse = std::string("Nothing received: wpost's memory of fetched mail (") +
                                kNetMemoryFile + ") cannot be used: ";
  try {
    memory_.Load();
    // A message comes into a file of its own beside the boxes, never into memory whole.
    spool_ = std::make_unique<host::SpoolFile>(fs_.HostDirectory(dataPath_));
    if (server_.access.url.protocol == MailProtocol::Imap)
      box_ = std::make_unique<ImapBox>(server_.access, memory_);
    else
      box_ = std::make_unique<Pop3Box>(server_.access, memory_, pop3Delete_);
  } catch (const CurlUnavailable& e) {
    return {true, cannotUse + e.what() + ".", "failed"};
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    return {true, cannotUse + f.sentence + ".", f.words};
  }
  try {
    ids_ = std::make_unique<ReceivedIds>(fs_, dataPath_, server_.access.login);
    ids_->Load();
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    return {true,
            std::string("Nothing received: wpost's record of the mail received (") +
                kReceivedIdsFile + ") cannot be read: " + f.sentence + ".",
            f.words};
  }
  box_->WatchBytes(watch_);
  box_->StopWhen(stop_);
  return {};
}

SourceProblem ServerSource::List(std::vector<IncomingMail>& mails) {
  try {
    NetFailure failure = box_->Waiting(mails);
    if (failure.Failed())
      return {true, "Nothing received: " + failure.sentence + ".", failure.words};
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    return {true,
            std::string("Nothing received: wpost's memory of fetched mail (") + kNetMemoryFile +
                ") cannot be used: " + f.sentence + ".",
            f.words};
  }
  return {};
}

// Sorts the failures by what is to become of the mail: Gone needs nothing more, Refused would fail
// again, and Failed may succeed another time. bytes is set only on success and points to the one
// spool file, so it must be read before the next Fetch clears it.
FetchResult ServerSource::Fetch(const IncomingMail& mail, const host::RandomReader*& bytes) {
  NetFailure failure;
  try {
    failure = box_->Fetch(mail, *spool_);
  } catch (const host::DosError& e) {
    return {FetchResult::Kind::Failed,
            "not fetched: " + CannotNote(e) + "; it stays on the server.", DescribeFailure(e).words,
            true};
  }
  if (failure.problem == NetProblem::Gone)
    return {FetchResult::Kind::Gone, "is no longer on " + name_ + ".", "", false};
  // Too large, or refused by the server for itself: it would fail the same way every time.
  if (failure.problem == NetProblem::TooLarge || failure.problem == NetProblem::Rejected)
    return {FetchResult::Kind::Refused,
            "not received: " + failure.sentence + "; it is set aside on the server.", failure.words,
            false};
  if (failure.Failed())
    return {FetchResult::Kind::Failed,
            "not received: " + failure.sentence + "; it stays on the server.", failure.words,
            failure.EndsStep()};
  bytes = spool_.get();
  return {};
}

void ServerSource::SetAside(const IncomingMail& mail) {
  // Must come first: on IMAP the fetch may have flagged the message seen, and Waiting keeps a
  // refusal only for unseen mail. Left seen, the message would lose its entry at the next listing.
  box_->NotStored(mail);
  box_->SetAside(mail);
}

int ServerSource::SetAsideEarlier() const {
  return box_ ? box_->setAsideEarlier : 0;
}

void ServerSource::NotStored(const IncomingMail& mail) {
  box_->NotStored(mail);
}

// NotMarked means that the memory could not be written, so the stored message may be fetched a
// second time. MarkedLate means that the memory is right and only the server's flag is missing; it
// arises with IMAP alone, as Pop3Box::Stored reports no failure of the server.
MarkResult ServerSource::MarkReceived(const IncomingMail& mail) {
  NetFailure failure;
  try {
    failure = box_->Stored(mail);
  } catch (const host::DosError& e) {
    return {MarkResult::Kind::NotMarked, CannotNote(e) + "; it would come again.", "not noted",
            false};
  }
  if (!failure.Failed()) return {};
  return {MarkResult::Kind::MarkedLate,
          "could not be flagged as seen on the server: " + failure.sentence + ".", "",
          failure.EndsStep()};
}

bool ServerSource::ReceivedBefore(std::string_view messageId) const {
  return ids_ && ids_->Has(messageId);
}

namespace {

std::string CannotKeepIds(const host::DosError& e) {
  return std::string("The Message-IDs received cannot be written into ") + kReceivedIdsFile + ": " +
         DescribeFailure(e).sentence + "; after a change of WPOST.PAR line 9 they may come again.";
}

}  // namespace

std::string ServerSource::NoteReceived(std::string_view messageId) {
  try {
    if (ids_) ids_->Add(messageId);
  } catch (const host::DosError& e) {
    return CannotKeepIds(e);
  }
  return "";
}

std::string ServerSource::EndStep() {
  std::string problem;
  try {
    memory_.Flush();
  } catch (const host::DosError& e) {
    // What is not written down only has a message fetched again.
    problem = std::string("wpost's memory of fetched mail (") + kNetMemoryFile +
              ") cannot be written: " + DescribeFailure(e).sentence +
              "; some messages may be fetched again.";
  }
  try {
    if (ids_) ids_->Save();
  } catch (const host::DosError& e) {
    problem += (problem.empty() ? "" : " ") + CannotKeepIds(e);
  }
  return problem;
}

// Note and problem can both be filled, when some messages were marked for deletion before a
// failure.
FinishResult ServerSource::Finish() {
  FinishResult result;
  NetFailure failure = box_->Finish(result.note);
  if (failure.Failed()) {
    result.problem = "Messages could not be deleted on the server: " + failure.sentence + ".";
    result.problemWords = "not deleted: " + failure.words;
  }
  return result;
}

}  // namespace wpost
