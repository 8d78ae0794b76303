// Runs the outgoing mail command: a program with its arguments (no shell), the message on its
// standard input, its output collected, and a time-out after which it and every process it
// started are killed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wpost {

struct CommandResult {
  enum class Outcome {
    Exited,       // it ran to its end; exitStatus holds the status
    NotFound,     // there is no such program
    CannotStart,  // the program is there but could not be started (not executable, ...)
    TimedOut,     // it did not end within the time-out and was killed
    Killed,       // a signal ended it; signal holds it
  };
  Outcome outcome = Outcome::CannotStart;
  int exitStatus = 0;
  int signal = 0;
  int startError = 0;  // errno, with NotFound and CannotStart
  std::string output;  // the start of what it wrote to standard output and error
};

// argv[0] is looked up on PATH unless it holds a "/". The command runs in a process group of
// its own. When it stops reading, the rest of the input is dropped; its exit status decides.
CommandResult RunCommand(const std::vector<std::string>& argv, std::string_view input,
                         int timeoutSeconds);

}  // namespace wpost
