/*
 * Splits the configured command line, runs it under a time-out and takes the first line of its
 * output as the password. Failures are checked in order, from the split through the start and the
 * end to an empty line, and the first one found becomes the reason in an unavailable Secret. Once
 * the command has run, its output is wiped on every way out.
 */
#include "outside/wpost/transport/password_command.h"

#include <string.h>

#include <cerrno>

#include "host/process/process.h"
#include "kit/param_schema.h"
#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/command_line.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

namespace {

constexpr size_t kOutputKept = 4096;  // a password is far shorter; the rest is not looked at

// Wipes what the command wrote once the password is taken from it.
struct WipedOnExit {
  // A reference, so that the wipe reaches the caller's buffer and not a copy of it.
  std::string& text;
  ~WipedOnExit() {
    if (!text.empty()) explicit_bzero(text.data(), text.size());
  }
};

}  // namespace

Secret PasswordFromCommand(const std::string& commandLine, int timeoutSeconds) {
  SplitCommand command = SplitCommandLine(commandLine);
  if (!command.error.empty())
    return Secret::Unavailable("the password command (WPOST.PAR line " +
                               std::to_string(kit::param::kPasswordCommand) +
                               ") cannot be read: " + command.error);
  // Relies on SplitCommandLine giving at least one word whenever it reports no error.
  const std::string program = "the password command \"" + PrintableText(command.argv[0]) + "\"";
  host::ChildOptions options;
  options.argv = command.argv;
  options.input = host::ChildStream::Null;
  options.output = host::ChildStream::Pipe;
  options.errors = host::ChildStream::Null;  // nothing of its own on the session screen
  options.ownProcessGroup = true;
  host::RunResult run = host::RunToEnd(options, "", kOutputKept, timeoutSeconds);
  // Declared after run, so it is destroyed first, while the buffer still exists.
  WipedOnExit wiped{run.output};
  if (run.startError == ENOENT || run.startError == ENOTDIR)
    return Secret::Unavailable(program + " was not found");
  if (run.startError != 0)
    return Secret::Unavailable(
        program + " could not be started: " + DescribeHostReason(run.startError).sentence);
  if (run.timedOut)
    return Secret::Unavailable(program + " did not finish within " +
                               std::to_string(timeoutSeconds) + " seconds and was stopped");
  if (!run.end.exited)
    return Secret::Unavailable(program + " was ended by signal " + std::to_string(run.end.signal));
  if (run.end.status != 0)
    return Secret::Unavailable(program + " ended with status " + std::to_string(run.end.status));
  std::string_view output = run.output;
  // Without an LF the whole output is taken. Blanks count as part of the password, and an empty
  // first line is a failure even when more lines follow.
  std::string_view first = output.substr(0, output.find('\n'));
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first.empty()) return Secret::Unavailable(program + " wrote no password");
  // The copy is made before the wipe, which runs as the function returns.
  return Secret(std::string(first));
}

}  // namespace wpost
