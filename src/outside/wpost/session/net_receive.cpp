/*
 * Brings new mail from an IMAP or POP3 server into IN.BOX. ReceiveFromServer prepares the server,
 * loads the memory of earlier fetches, asks the box what is waiting and hands the messages one at
 * a time to ReceiveOne, which fetches, converts, writes and then has the box note the message.
 * IMAP notes it by the seen flag, backed by a list of unfinished fetches; POP3 by a list of
 * fetched UIDLs. Writing comes before noting, so a break between the two brings a message twice
 * rather than losing it.
 */
#include "outside/wpost/session/net_receive.h"

#include <algorithm>
#include <memory>
#include <set>

#include "host/dos_error.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "outside/wpost/format/box_files.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/session/failure_text.h"
#include "outside/wpost/transport/net_access.h"
#include "outside/wpost/transport/net_imap.h"
#include "outside/wpost/transport/net_memory.h"
#include "outside/wpost/transport/net_pop3.h"

namespace wpost {

namespace {

// The size comes from the POP3 listing; for IMAP it stays 0, which means unknown.
struct RemoteMail {
  std::string key;  // IMAP: the UID; POP3: the UIDL
  long long size = 0;
};

// What the receive step needs of a server, whichever protocol it speaks. The memory calls
// throw DosError.
class RemoteBox {
 public:
  virtual ~RemoteBox() = default;
  // The messages to fetch, oldest first.
  virtual NetFailure Waiting(std::vector<RemoteMail>& mails) = 0;
  // After a successful fetch the caller reports the outcome with either Stored or NotStored.
  virtual NetFailure Fetch(const RemoteMail& mail, std::string& bytes) = 0;
  // The message is in IN.BOX.
  virtual NetFailure Stored(const RemoteMail& mail) = 0;
  // The message could not be written into IN.BOX: it is to come again.
  virtual void NotStored(const RemoteMail&) {}
  // At the end of the step; `note` says what was done there, for the screen.
  virtual NetFailure Finish(std::string& /*note*/) { return {}; }
  virtual void WatchBytes(ByteWatch watch) = 0;
};

// Fetching flags a message as seen, so the flag alone cannot tell whether it ever reached IN.BOX.
// The memory therefore holds an "owed" key from before the fetch until the message is stored, and
// Waiting joins those keys to the unseen messages.
class ImapBox : public RemoteBox {
 public:
  ImapBox(const ServerAccess& access, NetMemory& memory)
      : source_(access), memory_(memory), account_(access.login + "@" + access.url.HostPort()) {}

  NetFailure Waiting(std::vector<RemoteMail>& mails) override {
    std::vector<unsigned long> unseen;
    // This also sets validity_, which goes into the owed keys, so Waiting has to run before Fetch,
    // Stored or NotStored.
    NetFailure failure = source_.Unseen(unseen, validity_);
    if (failure.Failed()) return failure;
    // Fetches begun in an earlier session and not finished: the server flagged those seen.
    const std::string prefix = std::to_string(validity_) + "/";
    // With validity 17 the key "17/204" gives UID 204 again, while "9/204" is passed over and then
    // dropped by KeepOnly, because a UID means nothing under another validity.
    std::set<std::string> owedKeys;
    std::set<unsigned long> uids(unseen.begin(), unseen.end());
    for (const std::string& key : memory_.Keys(kImapOwed, account_)) {
      if (key.rfind(prefix, 0) != 0) continue;  // of a mailbox that has been made anew
      owedKeys.insert(key);
      uids.insert(std::strtoul(key.c_str() + prefix.size(), nullptr, 10));
    }
    memory_.KeepOnly(kImapOwed, account_, owedKeys);
    mails.clear();
    // The set has merged UIDs that are both unseen and owed, and it runs in ascending order, which
    // for IMAP UIDs is oldest first.
    for (unsigned long uid : uids) mails.push_back({std::to_string(uid), 0});
    return {};
  }

  NetFailure Fetch(const RemoteMail& mail, std::string& bytes) override {
    // Noted before the server is asked: if the session broke off after the flag was set but before
    // the note, the message would not be offered again. If the note cannot be written, the
    // exception leaves before anything is fetched.
    memory_.Add(kImapOwed, account_, Owed(mail));
    NetFailure failure = source_.Fetch(Uid(mail), bytes, kLargestMail);
    // A message that is gone can never be fetched, so its note goes too. After other failures the
    // note stays and a later session tries again.
    if (failure.problem == NetProblem::Gone) memory_.Remove(kImapOwed, account_, Owed(mail));
    return failure;
  }

  NetFailure Stored(const RemoteMail& mail) override {
    NetFailure failure = source_.SetSeen(Uid(mail), true);
    // The fetch flagged it already; the message is in IN.BOX either way.
    memory_.Remove(kImapOwed, account_, Owed(mail));
    // A failed flag is still passed on, for the screen and to decide whether the step goes on.
    return failure;
  }

  // The result is not looked at, because the owed note is still there and brings the message back
  // even if the flag could not be cleared.
  void NotStored(const RemoteMail& mail) override { source_.SetSeen(Uid(mail), false); }

  void WatchBytes(ByteWatch watch) override { source_.WatchBytes(std::move(watch)); }

 private:
  static unsigned long Uid(const RemoteMail& mail) {
    return std::strtoul(mail.key.c_str(), nullptr, 10);
  }
  std::string Owed(const RemoteMail& mail) const {
    return std::to_string(validity_) + "/" + mail.key;
  }

  ImapSource source_;
  NetMemory& memory_;
  std::string account_;
  unsigned long validity_ = 0;
};

// POP3 keeps no seen flag, so the memory of UIDLs already stored decides what is new. The listing
// from Waiting is kept because Fetch looks messages up in it.
class Pop3Box : public RemoteBox {
 public:
  Pop3Box(const ServerAccess& access, NetMemory& memory, bool deleteFetched)
      : source_(access),
        memory_(memory),
        account_(access.login + "@" + access.url.HostPort()),
        deleteFetched_(deleteFetched) {}

  NetFailure Waiting(std::vector<RemoteMail>& mails) override {
    NetFailure failure = source_.List(listed_);
    if (failure.Failed()) return failure;
    std::set<std::string> onServer;
    // The set covers the whole listing, old and new messages alike; with the new ones alone,
    // KeepOnly would forget mail that is still on the server and it would be received again.
    for (const Pop3Message& m : listed_) onServer.insert(m.uid);
    // What has gone from the server need not be remembered any more.
    memory_.KeepOnly(kPop3Fetched, account_, onServer);
    mails.clear();
    for (const Pop3Message& m : listed_)
      if (!memory_.Has(kPop3Fetched, account_, m.uid)) mails.push_back({m.uid, m.size});
    return {};
  }

  NetFailure Fetch(const RemoteMail& mail, std::string& bytes) override {
    // RemoteMail carries just the UIDL, so the listed entry that the source needs is found again
    // here.
    for (Pop3Message& m : listed_)
      if (m.uid == mail.key) return source_.Fetch(m, bytes, kLargestMail);
    return {NetProblem::Gone, "the message is no longer listed", "gone"};
  }

  NetFailure Stored(const RemoteMail& mail) override {
    // From here on the message is skipped by Waiting and may be deleted by Finish, so this must
    // not happen before it is in IN.BOX.
    memory_.Add(kPop3Fetched, account_, mail.key);
    return {};
  }

  NetFailure Finish(std::string& note) override {
    if (!deleteFetched_) return {};
    // Includes messages stored in earlier sessions and still on the server, so turning deletion on
    // also clears those away.
    std::set<std::string> fetched = memory_.Keys(kPop3Fetched, account_);
    if (fetched.empty()) return {};
    int deleted = 0;
    NetFailure failure = source_.Delete(fetched, deleted);
    if (deleted > 0)
      note = std::to_string(deleted) + " message" + (deleted == 1 ? "" : "s") +
             " already in IN.BOX deleted on the server (WPOST.PAR line 14).";
    return failure;
  }

  void WatchBytes(ByteWatch watch) override { source_.WatchBytes(std::move(watch)); }

 private:
  Pop3Source source_;
  NetMemory& memory_;
  std::string account_;
  bool deleteFetched_;
  std::vector<Pop3Message> listed_;
};

// A failure that ends the step: on the screen, in the status log and in the activity log.
void ReportStepFailure(Transfer& t, const std::string& text, const std::string& words) {
  t.progress.Result(text, true);
  // The subject is empty because the failure belongs to the step and not to one message.
  t.logs.Status("", "not received: " + words);
  t.logs.Activity("RECEIVE: " + words);
}

// Fetches one message, writes it into IN.BOX and notes it on the server or in the memory.
// False when the step is to stop.
bool ReceiveOne(Transfer& t, RemoteBox& box, const RemoteMail& mail, int n,
                const std::string& server, const std::string& inBox, std::set<std::string>& taken,
                StepCount& count) {
  // With 5 messages in all and n = 3 this gives 3: messages 3, 4 and 5.
  const int left = count.total - n + 1;  // this one and those after it
  const std::string which = "Mail " + std::to_string(n);
  std::string raw;
  NetFailure failure;
  try {
    failure = box.Fetch(mail, raw);
  } catch (const std::exception& e) {
    // The memory calls can throw here, before the message is fetched. Without a note it could be
    // lost, so the step stops and all that is left counts as kept.
    FailureText f = DescribeFailure(e);
    count.kept += left;
    ReportStepFailure(t,
                      which + " not fetched: wpost cannot note it in " + kNetMemoryFile + ": " +
                          f.sentence + "; it stays on the server.",
                      f.words);
    return false;
  }
  // Counted neither as done nor as kept, so the two need not add up to the total.
  if (failure.problem == NetProblem::Gone) {  // taken away meanwhile: nothing to receive
    t.progress.Result(which + " is no longer on " + server + ".", false);
    return true;
  }
  if (failure.Failed()) {
    t.logs.Status("", "not received: " + failure.words);
    t.progress.Result(which + " not received: " + failure.sentence + "; it stays on the server.",
                      true);
    // A failure of this message alone keeps one message back and lets the next be tried; one that
    // ends the step keeps back the rest as well.
    if (!failure.EndsStep()) {
      ++count.kept;
      return true;
    }
    count.kept += left;
    t.logs.Activity("RECEIVE: " + failure.words);
    return false;
  }

  ImportedMessage message = ImportMail(raw);
  raw.clear();
  std::string filed;
  // The callback reports the moment the temporary file is written; the step after the call reports
  // the rename. The names in taken are shared by all messages of the step.
  try {
    filed = WriteIntoBox(t.host.fs, inBox, message.lines, taken, t.host.clock.Date(),
                         [&] { t.progress.Reached(Step::WroteTemporary); });
  } catch (const std::exception& e) {
    FailureText f = DescribeFailure(e);
    box.NotStored(mail);
    // The step ends here, so the messages not yet tried are counted as kept too.
    count.kept += left;
    t.logs.Status(message.subject, "not received: " + f.words);
    t.progress.Result(
        which + " could not be written into IN.BOX: " + f.sentence + "; it stays on the server.",
        true);
    return false;
  }
  t.progress.Reached(Step::RenamedIntoBox);
  // Counted before the noting below, since the message is in IN.BOX whatever happens there.
  ++count.done;

  try {
    failure = box.Stored(mail);
  } catch (const std::exception& e) {
    t.logs.Status(message.subject, filed + " not noted");
    t.progress.Result(filed + " received, but wpost cannot note it in " + kNetMemoryFile + ": " +
                          DescribeFailure(e).sentence + "; it would come again.",
                      true);
    return false;
  }
  t.progress.Reached(Step::MarkedSeen);
  // The log column has room for one note, so the first is used; the screen text further down names
  // them all.
  std::string words = message.notes.empty() ? "received" : NoteWords(message.notes.front());
  t.logs.Status(message.subject, filed + " " + words);
  std::string text = filed + " received from " + SenderText(message);
  for (ImportNote note : message.notes) text += "; " + NoteSentence(note, message);
  t.progress.Result(text + ".", !message.notes.empty());
  // The message itself is received by now, so a failure at this point concerns the flag on the
  // server and not the mail.
  if (!failure.Failed()) return true;
  t.progress.Result(
      filed + " could not be flagged as seen on the server: " + failure.sentence + ".", true);
  if (!failure.EndsStep()) return true;
  // This message is done and must not count as kept: with 5 in all and n = 3, two are added.
  count.kept += left - 1;
  return false;
}

}  // namespace

StepCount ReceiveFromServer(Transfer& t) {
  StepCount count;
  // The early returns below thus report a stopped step without setting it themselves.
  count.stopped = true;  // until the listing has come
  // Password, server and memory are declared before the box and so outlive it: the access points
  // to the password and the box holds a reference to the memory.
  Secret password = ServicePassword(t);
  PreparedServer server = PrepareServer(t, false, password);
  if (!server.error.empty()) {
    ReportStepFailure(t, "Nothing received: " + server.error + ".", server.words);
    return count;
  }
  const std::string name = server.access.url.HostPort();
  NetMemory memory(t.host.fs, t.dataPath);
  std::unique_ptr<RemoteBox> box;
  std::vector<RemoteMail> mails;
  long long listedSize = 0;  // of the message coming now
  try {
    // Must come before Waiting, which compares the server's messages with the memory and prunes
    // it.
    memory.Load();
    if (server.access.url.protocol == MailProtocol::Imap)
      box = std::make_unique<ImapBox>(server.access, memory);
    else
      box = std::make_unique<Pop3Box>(server.access, memory, t.mail.net.pop3Delete);
    // POP3 announces no size as a message comes, but its listing gave one.
    box->WatchBytes([&](long long done, long long total) {
      // listedSize is captured by reference and set before each fetch, so the progress shows the
      // size of the message now coming.
      t.progress.Bytes(done, total > 0 ? total : listedSize);
    });
    t.progress.Working("Connecting to " + name, 0, 0);
    NetFailure failure = box->Waiting(mails);
    if (failure.Failed()) {
      ReportStepFailure(t, "Nothing received: " + failure.sentence + ".", failure.words);
      return count;
    }
  } catch (const std::exception& e) {
    FailureText f = DescribeFailure(e);
    ReportStepFailure(t,
                      "Nothing received: wpost's memory of fetched mail (" +
                          std::string(kNetMemoryFile) + ") cannot be used: " + f.sentence + ".",
                      f.words);
    return count;
  }
  count.stopped = false;
  count.total = static_cast<int>(mails.size());
  t.progress.Working("Receiving", 0, count.total);
  if (mails.empty()) {
    t.progress.Result("There is no new mail on " + name + ".", false);
  } else {
    const std::string inBox = mailstore::BoxPath(t.dataPath, mailstore::kInBox);
    std::set<std::string> taken;
    try {
      EnsureBox(t.host.fs, inBox);
      // Read once for the whole step and then handed to each write, rather than listing the box
      // again for every message.
      taken = mailstore::TakenNames(t.host.fs, inBox);
    } catch (const std::exception& e) {
      t.progress.Result("IN.BOX cannot be made: " + DescribeFailure(e).sentence +
                            "; the mail stays on the server.",
                        true);
      // Nothing has been fetched yet, so all the messages count as kept.
      count.kept = count.total;
      count.stopped = true;
      return count;
    }
    for (size_t i = 0; i < mails.size() && !count.stopped; ++i) {
      t.progress.Working("Receiving", static_cast<int>(i) + 1, count.total);
      listedSize = mails[i].size;
      // A false from ReceiveOne ends the loop through its condition; the counts for the rest have
      // been made there.
      count.stopped =
          !ReceiveOne(t, *box, mails[i], static_cast<int>(i) + 1, name, inBox, taken, count);
    }
    if (count.stopped) return count;  // the server is not to be asked again now
  }

  std::string note;
  // Reached with no new mail as well, so that messages stored earlier can still be deleted. A
  // failure here is reported but leaves the counts and stopped as they are, since the receiving
  // itself succeeded.
  NetFailure finish = box->Finish(note);
  if (!note.empty()) t.progress.Result(note, false);
  if (finish.Failed()) {
    t.logs.Status("", "not deleted: " + finish.words);
    t.progress.Result("Messages could not be deleted on the server: " + finish.sentence + ".",
                      true);
  }
  return count;
}

}  // namespace wpost
