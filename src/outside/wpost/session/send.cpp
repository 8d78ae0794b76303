// Sending: OUT.BOX -> RFC 5322 -> the sink (the outgoing server of WPOST.PAR line 8, else the
// outgoing command of line 4, else the local service) -> SENT.BOX.
#include <ctime>
#include <memory>
#include <optional>
#include <set>

#include "host/files/file_copy.h"
#include "host/text/cp437.h"
#include "mailstore/attachment_record.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/message_parts.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/format/box_files.h"
#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/format/rfc5322_builder.h"
#include "outside/wpost/session/address_notes.h"
#include "outside/wpost/session/net_access.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/command_sink.h"
#include "outside/wpost/transport/failure_text.h"
#include "outside/wpost/transport/local_service.h"
#include "outside/wpost/transport/smtp_sink.h"

namespace wpost {

namespace {

// The first setting that is filled in wins: server URL, then command, then the local service. The
// password is fetched only when the sink calls for it. The callbacks hold t by reference, so t
// must outlive the sink.
std::unique_ptr<MailSink> OutgoingSink(Transfer& t) {
  if (!t.mail.net.outgoingUrl.empty())
    return std::make_unique<SmtpSink>(
        [&t] { return ServicePassword(t); },
        [&t](const Secret& password) { return PrepareServer(t, true, password); },
        t.mail.ownAddress,
        [&t](long long done, long long total) { t.progress.Bytes(done, total); });
  if (!t.mail.outgoingCommand.empty())
    return std::make_unique<CommandSink>(t.mail.outgoingCommand, t.commandTimeout);
  return std::make_unique<LocalServiceSink>(t.host.fs, t.dataPath);
}

// The thread of a reply, as the filing program noted it when it wrote the reply.
MailThread ThreadOf(Transfer& t, const std::string& name, const mailstore::MessageParts& message) {
  auto links = mailstore::FindReplyLinks(t.host.fs, t.dataPath, name, message.subject);
  // A message without noted links gets an empty thread and goes out as a new mail.
  if (!links) return {};
  return {links->inReplyTo, links->references};
}

std::string Recipients(const BuiltMail& mail) {
  std::string text = mail.recipients.front();
  if (mail.recipients.size() > 1)
    text += " and " + std::to_string(mail.recipients.size() - 1) + " more";
  return PrintableText(text);
}

// The files the message's record names, read for the mail; why not, when one cannot be sent.
std::optional<std::string> AttachedFiles(host::DosFs& fs, const std::string& dataPath,
                                         const std::string& messagePath,
                                         std::vector<MailFile>& files) {
  std::vector<mailstore::Attachment> attachments;
  try {
    attachments = mailstore::ReadAttachments(fs, dataPath, messagePath);
  } catch (const host::DosError& e) {
    return "its attachments cannot be read: " + DescribeFailure(e).sentence;
  }
  // One allowance is shared by all the attachments: each file may take only what the earlier ones
  // left, so after a file of 3 MB the next may be 3 MB smaller.
  long long room = mailstore::kLargestAttachments;
  for (const mailstore::Attachment& a : attachments) {
    const std::string shown = PrintableText(host::Utf8ToCp437(a.name.empty() ? a.file : a.name));
    try {
      MailFile file{
          host::ReadRegularFile(fs.HostPath(mailstore::AttachmentFilePath(dataPath, a)), room),
          a.type, a.name, a.charset};
      // An attachment without a name takes the last part of its file path: "DIR\A.TXT" gives
      // "A.TXT". Without a backslash, rfind gives npos, and adding 1 wraps to 0, which keeps the
      // whole text.
      if (file.name.empty()) file.name = a.file.substr(a.file.rfind('\\') + 1);
      room -= static_cast<long long>(file.bytes.size());
      files.push_back(std::move(file));
    } catch (const host::DosError& e) {
      // One bad attachment refuses the whole message, so the files already read are dropped too.
      files.clear();
      // The read was given the remaining room as its limit, and this code is taken to mean that
      // the file exceeds it, not that a disk is full.
      if (e.code == host::dos::kDiskFull)
        return "its attachments hold more than " +
               std::to_string(mailstore::kLargestAttachments / (1024 * 1024)) +
               " MB, more than mail servers take";
      if (e.code == host::dos::kFileNotFound) return "its attachment " + shown + " is missing";
      return "its attachment " + shown + " cannot be read: " + DescribeFailure(e).sentence;
    }
  }
  return std::nullopt;
}

// The record of the message's attachments goes with it into SENT.BOX; "" when it did, else
// what the result line says.
std::string KeepRecord(host::DosFs& fs, const std::string& dataPath, const std::string& from,
                       const std::string& to) {
  // The message is already in SENT.BOX when this runs. A failure is returned as text because an
  // exception would reach the caller's handler, which reports the message itself as not moved.
  try {
    mailstore::MoveAttachments(fs, dataPath, from, to);
    return "";
  } catch (const host::DosError& e) {
    return "; the record of its attachments stays in OUT.BOX: " + DescribeFailure(e).sentence;
  }
}

}  // namespace

StepCount SendOutBox(Transfer& t) {
  return SendOutBoxThrough(t, *OutgoingSink(t));
}

// Takes each message through reading, attachments, building, handing over and moving to SENT.BOX.
// A fault in one message keeps it in OUT.BOX and goes on to the next; a user's stop, a sink that
// refuses everything or a failed move ends the loop. Messages not sent, or not tried, are added to
// the kept count.
StepCount SendOutBoxThrough(Transfer& t, MailSink& sink) {
  StepCount count;
  AddressNotes recipients(t);
  host::DosFs& fs = t.host.fs;
  const std::string outBox = mailstore::BoxPath(t.dataPath, mailstore::kOutBox),
                    sentBox = mailstore::BoxPath(t.dataPath, mailstore::kSentBox);
  std::vector<mailstore::BoxFile> messages;
  // The box is listed once, before the loop, so a message written into it later waits for the next
  // step. Empty files do not enter the total either.
  for (const mailstore::BoxFile& entry : mailstore::BoxFilesFound(fs, outBox))
    if (entry.size > 0) messages.push_back(entry);  // empty ones are abandoned replies
  count.total = static_cast<int>(messages.size());
  t.progress.Working("Sending", 0, count.total);
  if (messages.empty()) {
    t.progress.Result("There is nothing to send in OUT.BOX.", false);
    return count;
  }
  // Names in SENT.BOX are read when the first message is to be moved, and once for the step; a
  // step that sends nothing does not list that box.
  std::set<std::string> sentNames;
  bool sentListed = false;
  sink.StopWhen([&t] { return t.Stopped(); });
  for (size_t i = 0; i < messages.size(); ++i) {
    const std::string& name = messages[i].name;
    if (t.Stopped()) {  // the user ended the session: the rest stays in OUT.BOX
      // The message at i has not been started, so it counts as left: of 5 messages with i at 2, 3
      // stay.
      const int left = count.total - static_cast<int>(i);
      count.kept += left;
      count.stopped = count.ended = true;
      t.progress.Result("Session ended: " + std::to_string(left) +
                            (left == 1 ? " message stays" : " messages stay") + " in OUT.BOX.",
                        true);
      break;
    }
    t.progress.Working("Sending", static_cast<int>(i) + 1, count.total);
    // Counts and reports one message that stays. It does not leave the loop; each caller follows
    // it with continue or break.
    auto keep = [&](const std::string& subject, const std::string& why, const std::string& words) {
      ++count.kept;
      t.logs.Status(subject, name + " kept: " + words);
      t.progress.Result(name + " not sent: " + why + "; it stays in OUT.BOX.", true);
    };

    std::vector<std::string> lines;
    try {
      auto file = fs.Open(outBox + "\\" + name, host::OpenMode::Input);
      std::string line;
      while (file->ReadLine(line)) lines.push_back(line);
      file->Close();
    } catch (const host::DosError& e) {
      keep("", "it cannot be read: " + DescribeFailure(e).sentence, "unreadable");
      continue;
    }
    mailstore::MessageParts message = mailstore::ReadMessageParts(lines);
    std::vector<MailFile> files;
    // Attachments are read before anything is built or handed over, so a message never goes out
    // with part of its files.
    if (auto missing = AttachedFiles(fs, t.dataPath, outBox + "\\" + name, files)) {
      keep(message.subject, *missing, "attachment");
      continue;
    }
    BuiltMail mail =
        BuildRfc5322(message, t.mail.ownAddress, std::time(nullptr),
                     NewMessageId(t.mail.ownAddress), ThreadOf(t, name, message), files);
    // The built mail no longer needs the files, so their bytes are let go before the transfer,
    // which may take long.
    files.clear();
    if (!mail.error.empty()) {
      // The log words hang on the exact text of the builder's error; a change of that wording must
      // be made here as well.
      keep(message.subject, mail.error,
           mail.error == "no recipient" ? "no address" : "bad address");
      continue;
    }
    Handover handover = sink.Send(mail);
    if (!handover.taken) {
      keep(message.subject, handover.why, handover.words);
      if (handover.stopAll || t.Stopped()) {
        // keep has counted this message, so only those after it are added: of 5 with i at 1, 1 and
        // then 3 make 4.
        count.kept += count.total - static_cast<int>(i) - 1;  // not tried, still there
        count.stopped = true;
        break;
      }
      continue;
    }
    // The mail is out from here on. Later failures must therefore say that it was sent, and cannot
    // go through keep.
    t.progress.Reached(Step::HandedOver);
    // Addresses are noted only for mail that was taken, and before the move, so a failed move does
    // not lose them.
    recipients.Recipients(message);
    try {
      EnsureBox(fs, sentBox);
      if (!sentListed) sentNames = mailstore::TakenNames(fs, sentBox);
      sentListed = true;
      // The name in SENT.BOX can differ from the one in OUT.BOX, so the attachment record and the
      // result line below use the returned name.
      std::string filed = MoveIntoBox(fs, outBox, name, sentBox, sentNames);
      t.progress.Reached(Step::MovedToSent);
      const std::string recorded =
          KeepRecord(fs, t.dataPath, outBox + "\\" + name, sentBox + "\\" + filed);
      // Counted only once the message is in SENT.BOX; a failed move counts it as kept instead.
      ++count.done;
      t.logs.Status(message.subject, name + " sent");
      t.progress.Result(name + " sent to " + Recipients(mail) +
                            (filed == name ? "" : "; filed as " + filed) + recorded + ".",
                        !recorded.empty());
    } catch (const host::DosError& e) {
      FailureText f = DescribeFailure(e);
      // Here keep was not called, so this message is included: of 5 with i at 2, 3 are kept. Going
      // on could hand over more mails that then stay in OUT.BOX, where the next step would list
      // them again.
      count.kept += count.total - static_cast<int>(i);
      t.logs.Status(message.subject, name + " sent, kept");
      t.progress.Result(name + " was sent but could not be moved into SENT.BOX: " + f.sentence +
                            "; it stays in OUT.BOX.",
                        true);
      count.stopped = true;
      break;
    }
  }
  // Every break leads here, so the addresses of mail already sent reach the book even when the
  // step stops early.
  recipients.Save();
  return count;
}

}  // namespace wpost
