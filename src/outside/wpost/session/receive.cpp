// Receiving: each message of the source -> the box format -> IN.BOX, then marked received at
// the source. The source is the incoming server of WPOST.PAR line 9, else the Maildir of
// line 5, else the local service's Maildir of the user.
#include <ctime>
#include <memory>
#include <set>

#include "host/process/environment.h"
#include "kit/param_schema.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/count_text.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/format/mail_links.h"
#include "outside/wpost/format/received_box.h"
#include "outside/wpost/session/address_notes.h"
#include "outside/wpost/session/net_access.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/failure_text.h"
#include "outside/wpost/transport/local_service.h"
#include "outside/wpost/transport/maildir_source.h"
#include "outside/wpost/transport/net_memory.h"
#include "outside/wpost/transport/server_source.h"

namespace wpost {

namespace {

// The host path of the Maildir to read.
std::string IncomingMaildirPath(Transfer& t) {
  if (t.mail.incomingMaildir.empty())
    return LocalMaildir(t.host.fs, t.dataPath, LocalMailboxName(t.mail.userName)).Path();
  std::string path = host::ExpandHome(t.mail.incomingMaildir);
  if (path[0] == '/') return path;
  return t.host.fs.HostPath(path);  // a DOS path such as C:\MAILDIR
}

std::unique_ptr<MailSource> IncomingSource(Transfer& t) {
  if (!t.mail.net.incomingUrl.empty())
    return std::make_unique<ServerSource>(
        ServicePassword(t),
        [&t](const Secret& password) { return PrepareServer(t, false, password); }, t.host.fs,
        t.dataPath, t.mail.net.pop3Delete);
  const std::string serviceDir =
      t.mail.incomingMaildir.empty() ? t.dataPath + "\\" + kLocalServiceDir : "";
  return std::make_unique<MaildirSource>(t.host.fs, t.dataPath, Maildir(IncomingMaildirPath(t)),
                                         serviceDir, kit::param::kIncomingMaildir);
}

// What the filing program needs of the mail beyond the message file (whose time is the mail's
// date, the scan's date column): its thread and Reply-To in the record beside the boxes, under
// the message's own key. That is not worth a message's staying at its source: a failure leaves
// the file as it is.
void KeepLinks(mailstore::ReceivedLinksFile& threads, const std::string& key,
               const MailLinks& links) {
  if (key.empty()) return;
  try {
    // Under the message's own key, which its record holds.
    threads.Append(key, {links.messageId, links.references, links.replyTo});
  } catch (const host::DosError&) {
  }
}

// A failure that ends the step: on the screen and, when it has words, in both logs.
void ReportStepFailure(Transfer& t, const SourceProblem& problem) {
  t.progress.Result(problem.text, true);
  if (problem.words.empty()) return;
  t.logs.Status("", "not received: " + problem.words);
  t.logs.Activity("RECEIVE: " + problem.words);
}

// A mail that cannot be received is left where it is and remembered, so that it blocks no
// other mail and is not fetched again; the screen and the status log say which and why.
bool SetAside(Transfer& t, MailSource& source, const IncomingMail& mail, const std::string& which,
              const FetchResult& fetched, StepCount& count) {
  ++count.kept;
  t.logs.Status("", "set aside: " + fetched.words);
  std::string text = which + " " + fetched.text;
  try {
    source.SetAside(mail);
    text += " It is not fetched again.";
  } catch (const host::DosError& e) {
    text += " (It comes again: " + std::string(kNetMemoryFile) +
            " cannot be written: " + DescribeFailure(e).sentence + ".)";
  }
  t.progress.Result(text, true);
  return true;
}

std::string Mails(int n) {
  return std::to_string(n) + (n == 1 ? " mail" : " mails");
}

// The user ended the session before these mails: they stay where they are.
void EndedByUser(Transfer& t, MailSource& source, StepCount& count, int left) {
  count.kept += left;
  count.stopped = count.ended = true;
  t.progress.Result(
      "Session ended: " + Mails(left) + (left == 1 ? " stays " : " stay ") + source.Where() + ".",
      true);
}

// A step that stopped before the end of the listing says how many mails were not received and
// wait at the source for the next session, on the screen (unless it has just said so) and in
// the status log.
void ReportRemaining(Transfer& t, MailSource& source, const StepCount& count, bool said) {
  if (count.kept <= 0) return;
  const std::string stay = (count.kept == 1 ? " stays " : " stay ") + source.Where();
  if (!said)
    t.progress.Result("Receiving stopped early: " + Mails(count.kept) + " not received" + stay +
                          " for the next session.",
                      true);
  t.logs.Status("receiving stopped early", std::to_string(count.kept) + stay);
}

// A mail whose Message-ID came before (over another protocol, host or port of the account) is
// in IN.BOX already: it is marked received at the source, not taken again.
bool AlreadyReceived(Transfer& t, MailSource& source, const IncomingMail& mail,
                     const std::string& which, const MailLinks& links, StepCount& count) {
  MarkResult marked = source.MarkReceived(mail);
  if (marked.kind == MarkResult::Kind::NotMarked) {
    ++count.kept;
    t.progress.Result(which + " is in IN.BOX already, but " + marked.text, true);
    return false;
  }
  ++count.already;
  t.logs.Status("", "in IN.BOX already");
  t.progress.Result(
      which + " is in IN.BOX already (Message-ID " + links.messageId + "); it is not taken again.",
      false);
  if (marked.kind == MarkResult::Kind::MarkedLate)
    t.progress.Result(which + " " + marked.text, true);
  return !marked.endsStep;
}

// The screen line and status record of a message received.
void ReportReceived(Transfer& t, const std::string& filed, const ImportedMessage& message) {
  std::string words = message.notes.empty() ? "received" : NoteWords(message.notes.front());
  t.logs.Status(message.subject, filed + " " + words);
  std::string text = filed + " received from " + SenderText(message);
  for (ImportNote note : message.notes) text += "; " + NoteSentence(note, message);
  if (!message.saved.empty()) {
    const std::string& path = message.saved.front().path;
    text += "; " + std::to_string(message.saved.size()) +
            (message.saved.size() == 1 ? " part" : " parts") + " kept in " +
            path.substr(0, path.rfind('\\'));
  }
  t.progress.Result(text + ".", !message.notes.empty());
}

// The filing program lists a box's newest entries only: a fuller box is said so.
void NoteFullBox(Transfer& t, size_t entries) {
  if (entries <= kEntriesListed) return;
  const std::string count = mailstore::WithThousands(entries),
                    listed = mailstore::WithThousands(kEntriesListed);
  t.progress.Result("IN.BOX now holds " + count +
                        " messages; the filing program shows the newest " + listed + ".",
                    true);
  t.logs.Status("IN.BOX: " + count + " messages", "filing shows newest " + listed);
}

// Fetches one message, writes it into IN.BOX with the parts it keeps and has the source mark
// it received. False when the step is to stop.
bool ReceiveOne(Transfer& t, MailSource& source, const IncomingMail& mail, int n, ReceivingBox& box,
                mailstore::ReceivedLinksFile& threads, StepCount& count, AddressNotes& senders) {
  const int left = count.total - n + 1;  // this one and those after it
  const std::string which = "Mail " + std::to_string(n);
  const host::RandomReader* bytes = nullptr;
  FetchResult fetched = source.Fetch(mail, bytes);
  if (fetched.kind == FetchResult::Kind::Gone) {
    t.progress.Result(which + " " + fetched.text, false);
    return true;
  }
  if (fetched.kind == FetchResult::Kind::Refused)
    return SetAside(t, source, mail, which, fetched, count);
  if (fetched.kind == FetchResult::Kind::Failed) {
    t.logs.Status("", "not received: " + fetched.words);
    t.progress.Result(which + " " + fetched.text, true);
    if (!fetched.endsStep) {
      ++count.kept;
      return true;
    }
    count.kept += left;
    t.logs.Activity("RECEIVE: " + fetched.words);
    return false;
  }

  const MailLinks links = ReadMailLinks(ReadHeaderText(*bytes));
  if (source.ReceivedBefore(links.messageId)) {
    if (AlreadyReceived(t, source, mail, which, links, count)) return true;
    count.kept += left - 1;
    return false;
  }
  // A mail with a thread or a Reply-To to keep gets a key of its own for their record.
  const std::string key =
      links.messageId.empty() && links.replyTo.empty() ? "" : mailstore::NewReceivedKey();
  ReceivingBox::Received received;
  try {
    received = box.Receive(
        *bytes, [&] { t.progress.Reached(Step::WroteTemporary); }, key,
        FileTimeOf(links, std::time(nullptr)));
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    source.NotStored(mail);
    count.kept += left;
    t.logs.Status(box.Attempted().subject, "not received: " + f.words);
    t.progress.Result(which + " could not be written into IN.BOX: " + f.sentence + "; it stays " +
                          source.Where() + ".",
                      true);
    return false;
  }
  t.progress.Reached(Step::RenamedIntoBox);
  ++count.done;
  const ImportedMessage& message = received.message;
  const std::string& filed = received.name;
  senders.Sender(message);
  KeepLinks(threads, key, links);
  if (std::string problem = source.NoteReceived(links.messageId); !problem.empty())
    t.progress.Result(filed + ": " + problem, true);

  MarkResult marked = source.MarkReceived(mail);
  if (marked.kind == MarkResult::Kind::NotMarked) {
    t.logs.Status(message.subject, filed + " " + marked.words);
    t.progress.Result(filed + " received, but " + marked.text, true);
    count.kept += left - 1;  // those after it were not tried
    return false;
  }
  t.progress.Reached(Step::MarkedSeen);
  ReportReceived(t, filed, message);
  if (marked.kind == MarkResult::Kind::Marked) return true;
  t.progress.Result(filed + " " + marked.text, true);
  if (!marked.endsStep) return true;
  count.kept += left - 1;
  return false;
}

// Lists the source's mail and receives each one.
StepCount ReceiveListed(Transfer& t, MailSource& source, long long& listedSize,
                        AddressNotes& senders) {
  StepCount count;
  count.stopped = true;  // until the listing has come
  std::vector<IncomingMail> mails;
  if (std::string connecting = source.Connecting(); !connecting.empty())
    t.progress.Working(connecting, 0, 0);
  if (SourceProblem problem = source.List(mails); problem.failed) {
    ReportStepFailure(t, problem);
    return count;
  }
  count.stopped = false;
  count.total = static_cast<int>(source.Waiting(mails.size()));
  t.progress.Working("Receiving", 0, count.total);
  if (int aside = source.SetAsideEarlier(); aside > 0)
    t.progress.Result(std::to_string(aside) + (aside == 1 ? " mail" : " mails") +
                          " set aside earlier " + (aside == 1 ? "stays " : "stay ") +
                          source.Where() + ".",
                      false);
  if (mails.empty()) {
    t.progress.Result(source.NothingNew(), false);
  } else {
    std::unique_ptr<ReceivingBox> box;
    try {
      box = std::make_unique<ReceivingBox>(t.host.fs, t.dataPath, t.host.clock.Date());
    } catch (const host::DosError& e) {
      t.progress.Result("IN.BOX cannot be made: " + DescribeFailure(e).sentence +
                            "; the mail stays " + source.Where() + ".",
                        true);
      count.kept = count.total;
      count.stopped = true;
      ReportRemaining(t, source, count, true);
      return count;
    }
    mailstore::ReceivedLinksFile threads(t.host.fs, t.dataPath);
    bool said = false;  // the user's stop between two mails says what stays
    int n = 0;          // the mails taken in hand so far, over the parts of the listing
    for (;;) {
      for (size_t i = 0; i < mails.size() && n < count.total && !count.stopped; ++i) {
        if (t.Stopped()) {
          EndedByUser(t, source, count, count.total - n);
          said = count.kept == count.total - n;
          break;
        }
        t.progress.Working("Receiving", ++n, count.total);
        listedSize = mails[i].size;
        count.stopped = !ReceiveOne(t, source, mails[i], n, *box, threads, count, senders);
        if (count.stopped && t.Stopped()) count.ended = true;
      }
      if (count.stopped || n >= count.total) break;
      MailSource::More more = source.ListMore(mails);
      if (more == MailSource::More::End) break;  // the others were taken away meanwhile
      if (more == MailSource::More::Failed) {
        count.kept += count.total - n;
        count.stopped = true;
        break;
      }
    }
    NoteFullBox(t, box->Entries());
    if (count.stopped) {
      ReportRemaining(t, source, count, said);
      return count;  // the source is not to be asked again now
    }
  }

  FinishResult finish = source.Finish();
  if (!finish.note.empty()) t.progress.Result(finish.note, false);
  if (!finish.problem.empty()) {
    t.logs.Status("", finish.problemWords);
    t.progress.Result(finish.problem, true);
  }
  return count;
}

}  // namespace

StepCount ReceiveMail(Transfer& t) {
  return ReceiveFrom(t, *IncomingSource(t));
}

StepCount ReceiveFrom(Transfer& t, MailSource& source) {
  long long listedSize = 0;  // of the message coming now
  // POP3 announces no size as a message comes, but its listing gave one.
  source.WatchBytes([&](long long done, long long total) {
    t.progress.Bytes(done, total > 0 ? total : listedSize);
  });
  source.StopWhen([&t] { return t.Stopped(); });
  if (SourceProblem problem = source.Prepare(); problem.failed) {
    ReportStepFailure(t, problem);
    StepCount count;
    count.stopped = true;
    return count;
  }
  AddressNotes senders(t);
  StepCount count = ReceiveListed(t, source, listedSize, senders);
  senders.Save();
  if (std::string problem = source.EndStep(); !problem.empty()) t.progress.Result(problem, true);
  return count;
}

}  // namespace wpost
