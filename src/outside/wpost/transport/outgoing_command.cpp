/*
 * Runs one command through host::RunToEnd and sorts what came of it into one outcome, where a
 * start failure leaves the output empty and the others carry it.
 */
#include "outside/wpost/transport/outgoing_command.h"

#include <cerrno>

#include "host/process/process.h"

namespace wpost {

namespace {

constexpr size_t kOutputKept = 4096;

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, std::string_view input,
                         int timeoutSeconds) {
  CommandResult result;
  if (argv.empty()) {
    result.outcome = CommandResult::Outcome::NotFound;
    result.startError = ENOENT;
    return result;
  }
  host::ChildOptions options;
  options.argv = argv;
  options.input = host::ChildStream::Pipe;
  options.output = host::ChildStream::Pipe;
  options.errors = host::ChildStream::Output;
  options.ownProcessGroup = true;  // a time-out ends everything it started
  host::RunResult run = host::RunToEnd(options, input, kOutputKept, timeoutSeconds);
  if (run.startError != 0) {
    // ENOTDIR means that a part of the path is no directory, so the program cannot be there
    // either.
    result.outcome = run.startError == ENOENT || run.startError == ENOTDIR
                         ? CommandResult::Outcome::NotFound
                         : CommandResult::Outcome::CannotStart;
    result.startError = run.startError;
    return result;
  }
  // Asked before the exit state, since a command killed for its time-out may also look as if a
  // signal had ended it.
  if (run.timedOut) {
    result.outcome = CommandResult::Outcome::TimedOut;
  } else if (run.end.exited) {
    result.outcome = CommandResult::Outcome::Exited;
    result.exitStatus = run.end.status;
  } else {
    result.outcome = CommandResult::Outcome::Killed;
    result.signal = run.end.signal;
  }
  result.output = std::move(run.output);
  return result;
}

}  // namespace wpost
