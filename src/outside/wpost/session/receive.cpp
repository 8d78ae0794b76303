// Receiving: the Maildir's new/ -> the box format -> IN.BOX, then new/ -> cur/.
#include <set>

#include "host/dos_error.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "outside/wpost/format/box_files.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/session/failure_text.h"
#include "outside/wpost/session/log_records.h"
#include "outside/wpost/session/net_receive.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/host_maildir.h"
#include "outside/wpost/transport/local_service.h"

namespace wpost {

namespace {

// Makes the local service's Maildir of the user when it is not there yet.
void PrepareLocalMaildir(Transfer& t, const Maildir& maildir) {
  std::string serviceDir = t.dataPath + "\\" + kLocalServiceDir;
  if (!t.host.fs.IsDirectory(serviceDir)) t.host.fs.MkDir(serviceDir);
  maildir.Create();
}

}  // namespace

std::string IncomingMaildirPath(Transfer& t) {
  if (t.mail.incomingMaildir.empty())
    return LocalMaildir(t.host.fs, t.dataPath, LocalMailboxName(t.mail.userName)).Path();
  std::string path = ExpandHome(t.mail.incomingMaildir);
  if (path[0] == '/') return path;
  return t.host.fs.HostPath(path);  // a DOS path such as C:\MAILDIR
}

StepCount ReceiveMail(Transfer& t) {
  if (!t.mail.net.incomingUrl.empty()) return ReceiveFromServer(t);
  StepCount count;
  host::DosFs& fs = t.host.fs;
  Maildir maildir(IncomingMaildirPath(t));
  std::vector<std::string> names;
  try {
    if (t.mail.incomingMaildir.empty() && !maildir.Exists()) PrepareLocalMaildir(t, maildir);
    if (!maildir.Exists()) {
      t.progress.Result("The incoming Maildir " + PrintableText(maildir.Path()) +
                            " is not there (WPOST.PAR line 5).",
                        true);
      count.stopped = true;
      return count;
    }
    names = maildir.NewMessages();
  } catch (const std::exception& e) {
    t.progress.Result("The incoming Maildir " + PrintableText(maildir.Path()) +
                          " cannot be read: " + DescribeFailure(e).sentence + ".",
                      true);
    count.stopped = true;
    return count;
  }
  count.total = static_cast<int>(names.size());
  t.progress.Working("Receiving", 0, count.total);
  if (names.empty()) {
    t.progress.Result("There is no new mail.", false);
    return count;
  }

  const std::string inBox = mailstore::BoxPath(t.dataPath, mailstore::kInBox);
  std::set<std::string> taken;
  try {
    EnsureBox(fs, inBox);
    taken = mailstore::TakenNames(fs, inBox);
  } catch (const std::exception& e) {
    t.progress.Result("IN.BOX cannot be made: " + DescribeFailure(e).sentence +
                          "; the mail stays in the Maildir.",
                      true);
    count.kept = count.total;
    count.stopped = true;
    return count;
  }

  for (size_t i = 0; i < names.size(); ++i) {
    t.progress.Working("Receiving", static_cast<int>(i) + 1, count.total);
    std::string raw;
    try {
      raw = maildir.ReadNew(names[i], kLargestMail);
    } catch (const HostError& e) {
      FailureText f = DescribeHostError(e);
      ++count.kept;
      t.logs.Status("", "not received: " + f.words);
      t.progress.Result("Mail " + std::to_string(i + 1) + " cannot be read: " + f.sentence +
                            "; it stays in the Maildir.",
                        true);
      continue;
    }
    ImportedMessage message = ImportMail(raw);
    raw.clear();
    std::string filed;
    try {
      filed = WriteIntoBox(fs, inBox, message.lines, taken, t.host.clock.Date(),
                           [&] { t.progress.Reached(Step::WroteTemporary); });
    } catch (const std::exception& e) {
      FailureText f = DescribeFailure(e);
      count.kept += count.total - static_cast<int>(i);
      count.stopped = true;
      t.logs.Status(message.subject, "not received: " + f.words);
      t.progress.Result("Mail " + std::to_string(i + 1) + " could not be written into IN.BOX: " +
                            f.sentence + "; it stays in the Maildir.",
                        true);
      break;
    }
    t.progress.Reached(Step::RenamedIntoBox);
    ++count.done;
    try {
      maildir.MarkSeen(names[i]);
      t.progress.Reached(Step::MarkedSeen);
    } catch (const HostError& e) {
      count.stopped = true;
      t.logs.Status(message.subject, filed + " not marked seen");
      t.progress.Result(filed + " received, but it could not be marked as seen in the Maildir: " +
                            DescribeHostError(e).sentence + "; it would come again.",
                        true);
      break;
    }
    std::string words = message.notes.empty() ? "received" : NoteWords(message.notes.front());
    t.logs.Status(message.subject, filed + " " + words);
    std::string text = filed + " received from " + SenderText(message);
    for (ImportNote note : message.notes) text += "; " + NoteSentence(note, message);
    t.progress.Result(text + ".", !message.notes.empty());
  }
  return count;
}

}  // namespace wpost
