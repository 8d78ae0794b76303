#include "outside/wpost/transport/command_sink.h"

#include "outside/common/mail_program.h"
#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/command_line.h"
#include "outside/wpost/transport/failure_text.h"
#include "outside/wpost/transport/outgoing_command.h"

namespace wpost {

namespace {

// The first line of what a command wrote, to show with its failure.
std::string FirstLine(const std::string& output) {
  // Made printable before the cut, so the 60 counts the characters as they will be shown.
  std::string line = PrintableText(output.substr(0, output.find('\n')));
  return line.substr(0, 60);
}

}  // namespace

bool IsSendmail(std::string_view program) {
  const std::string_view name = program.substr(program.rfind('/') + 1);
  return name == "sendmail" || name.starts_with("sendmail.");
}

std::vector<std::string> WithEnvelopeSender(std::vector<std::string> argv,
                                            std::string_view sender) {
  if (argv.empty() || !IsSendmail(argv[0]) || sender.empty() || sender.front() == '-') return argv;
  for (size_t i = 1; i < argv.size(); ++i)
    if (argv[i].starts_with("-f") || argv[i].starts_with("-r")) return argv;  // one of its own
  argv.insert(argv.begin() + 1, {"-f", std::string(sender)});
  return argv;
}

Handover CommandSink::Send(const BuiltMail& mail) {
  SplitCommand command = SplitCommandLine(commandLine_);
  if (!command.error.empty())
    return {false, true, "the outgoing mail command cannot be read: " + command.error,
            "bad command"};
  command.argv = WithEnvelopeSender(std::move(command.argv), mail.sender);
  const std::string program = "\"" + PrintableText(command.argv[0]) + "\"";
  // sendmail is in /usr/sbin, which an ordinary user's PATH lacks.
  if (auto found = outside::FindMailProgram(command.argv[0])) command.argv[0] = *found;
  CommandResult r = RunCommand(command.argv, mail.bytes, timeoutSeconds_);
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
              program + " could not be started: " + DescribeHostReason(r.startError).sentence,
              "bad command"};
    case CommandResult::Outcome::TimedOut:
      return {false, true,
              program + " did not finish within " + std::to_string(timeoutSeconds_) +
                  " seconds and was stopped",
              "time-out"};
    case CommandResult::Outcome::Killed:
      return {false, false, program + " was ended by signal " + std::to_string(r.signal) + saying,
              "signal " + std::to_string(r.signal)};
  }
  return {false, true, "unknown failure", "failed"};
}

}  // namespace wpost
