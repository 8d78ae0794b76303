/*
 * Sends a message by running the configured command with the message as its input, and turns the
 * outcome into a handover. The command line is split anew for each message, and only an exit
 * status of 0 counts as taken. The other outcomes differ in whether they stop the whole step: a
 * command that ran and turned this message down may still take the next one, while one that cannot
 * be read, found, started or finished in time ends the step.
 */
#include "outside/wpost/transport/command_sink.h"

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

Handover CommandSink::Send(const BuiltMail& mail) {
  SplitCommand command = SplitCommandLine(commandLine_);
  if (!command.error.empty())
    return {false, true, "the outgoing mail command cannot be read: " + command.error,
            "bad command"};
  const std::string program = "\"" + PrintableText(command.argv[0]) + "\"";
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
  // Reached only when the outcome is none of the cases above; it stops the step too.
  return {false, true, "unknown failure", "failed"};
}

}  // namespace wpost
