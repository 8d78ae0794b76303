// Sending: OUT.BOX -> RFC 5322 -> the outgoing command or the local service -> SENT.BOX.
#include <ctime>
#include <set>

#include "host/dos_error.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/message_parts.h"
#include "outside/wpost/format/box_files.h"
#include "outside/wpost/format/rfc5322_builder.h"
#include "outside/wpost/session/failure_text.h"
#include "outside/wpost/session/log_records.h"
#include "outside/wpost/session/net_send.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/command_line.h"
#include "outside/wpost/transport/host_command.h"
#include "outside/wpost/transport/local_service.h"

namespace wpost {

namespace {

struct Handover {
  bool taken = false;
  bool stopAll = false;  // every further message would fail the same way
  std::string why;       // for the screen
  std::string words;     // for the status log
};

// The first line of what a command wrote, to show with its failure.
std::string FirstLine(const std::string& output) {
  std::string line = PrintableText(output.substr(0, output.find('\n')));
  return line.substr(0, 60);
}

Handover ToLocalService(Transfer& t, const BuiltMail& mail) {
  try {
    std::string refused = DeliverLocally(t.host.fs, t.dataPath, mail.recipients, mail.bytes);
    if (!refused.empty())
      return {false, false, "the local mail service refused it (" + refused + ")", "bad address"};
    return {true, false, "", ""};
  } catch (const HostError& e) {
    FailureText f = DescribeHostError(e);
    return {false, true, "the local mail service could not store it: " + f.sentence, f.words};
  } catch (const host::DosError& e) {
    FailureText f = DescribeDosError(e);
    return {false, true, "the local mail service could not store it: " + f.sentence, f.words};
  }
}

Handover ToCommand(Transfer& t, const BuiltMail& mail) {
  SplitCommand command = SplitCommandLine(t.mail.outgoingCommand);
  if (!command.error.empty())
    return {false, true, "the outgoing mail command cannot be read: " + command.error,
            "bad command"};
  const std::string program = "\"" + PrintableText(command.argv[0]) + "\"";
  CommandResult r = RunCommand(command.argv, mail.bytes, t.commandTimeout);
  std::string said = FirstLine(r.output);
  std::string saying = said.empty() ? "" : " (" + said + ")";
  switch (r.outcome) {
    case CommandResult::Outcome::Exited:
      if (r.exitStatus == 0) return {true, false, "", ""};
      return {false, false, program + " ended with status " + std::to_string(r.exitStatus) + saying,
              "exit " + std::to_string(r.exitStatus)};
    case CommandResult::Outcome::NotFound:
      return {false, true, "the outgoing mail command " + program + " was not found", "no command"};
    case CommandResult::Outcome::CannotStart:
      return {false, true,
              program + " could not be started: " +
                  DescribeHostError(HostError(r.startError, "")).sentence,
              "bad command"};
    case CommandResult::Outcome::TimedOut:
      return {false, true,
              program + " did not finish within " + std::to_string(t.commandTimeout) +
                  " seconds and was stopped",
              "time-out"};
    case CommandResult::Outcome::Killed:
      return {false, false, program + " was ended by signal " + std::to_string(r.signal) + saying,
              "signal " + std::to_string(r.signal)};
  }
  return {false, true, "unknown failure", "failed"};
}

Handover ToServer(Transfer& t, const BuiltMail& mail) {
  ServerHandover h = SendToServer(t, mail);
  return {h.taken, h.stopAll, h.why, h.words};
}

std::string Recipients(const BuiltMail& mail) {
  std::string text = mail.recipients.front();
  if (mail.recipients.size() > 1)
    text += " and " + std::to_string(mail.recipients.size() - 1) + " more";
  return PrintableText(text);
}

}  // namespace

StepCount SendOutBox(Transfer& t) {
  StepCount count;
  host::DosFs& fs = t.host.fs;
  const std::string outBox = mailstore::BoxPath(t.dataPath, mailstore::kOutBox),
                    sentBox = mailstore::BoxPath(t.dataPath, mailstore::kSentBox);
  std::vector<mailstore::BoxFile> messages;
  for (const mailstore::BoxFile& entry : mailstore::BoxFilesFound(fs, outBox))
    if (entry.size > 0) messages.push_back(entry);  // empty ones are abandoned replies
  count.total = static_cast<int>(messages.size());
  t.progress.Working("Sending", 0, count.total);
  if (messages.empty()) {
    t.progress.Result("There is nothing to send in OUT.BOX.", false);
    return count;
  }
  std::set<std::string> sentNames;
  bool sentListed = false;
  for (size_t i = 0; i < messages.size(); ++i) {
    const std::string& name = messages[i].name;
    t.progress.Working("Sending", static_cast<int>(i) + 1, count.total);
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
      keep("", "it cannot be read: " + DescribeDosError(e).sentence, "unreadable");
      continue;
    }
    mailstore::MessageParts message = mailstore::ReadMessageParts(lines);
    BuiltMail mail = BuildRfc5322(message, t.mail.ownAddress, std::time(nullptr),
                                  NewMessageId(t.mail.ownAddress));
    if (!mail.error.empty()) {
      keep(message.subject, mail.error,
           mail.error == "no recipient" ? "no address" : "bad address");
      continue;
    }
    Handover handover = !t.mail.net.outgoingUrl.empty()  ? ToServer(t, mail)
                        : t.mail.outgoingCommand.empty() ? ToLocalService(t, mail)
                                                         : ToCommand(t, mail);
    if (!handover.taken) {
      keep(message.subject, handover.why, handover.words);
      if (handover.stopAll) {
        count.kept += count.total - static_cast<int>(i) - 1;  // not tried, still there
        count.stopped = true;
        break;
      }
      continue;
    }
    t.progress.Reached(Step::HandedOver);
    try {
      EnsureBox(fs, sentBox);
      if (!sentListed) sentNames = mailstore::TakenNames(fs, sentBox);
      sentListed = true;
      std::string filed = MoveIntoBox(fs, outBox, name, sentBox, sentNames);
      t.progress.Reached(Step::MovedToSent);
      ++count.done;
      t.logs.Status(message.subject, name + " sent");
      t.progress.Result(name + " sent to " + Recipients(mail) +
                            (filed == name ? "" : "; filed as " + filed) + ".",
                        false);
    } catch (const std::exception& e) {
      const auto* dos = dynamic_cast<const host::DosError*>(&e);
      const auto* hostError = dynamic_cast<const HostError*>(&e);
      FailureText f = dos         ? DescribeDosError(*dos)
                      : hostError ? DescribeHostError(*hostError)
                                  : FailureText{e.what(), "failed"};
      count.kept += count.total - static_cast<int>(i);
      t.logs.Status(message.subject, name + " sent, kept");
      t.progress.Result(name + " was sent but could not be moved into SENT.BOX: " + f.sentence +
                            "; it stays in OUT.BOX.",
                        true);
      count.stopped = true;
      break;
    }
  }
  return count;
}

}  // namespace wpost
