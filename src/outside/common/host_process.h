// Running a helper program (tar) in the background of a screen: no shell, no terminal.
#pragma once

#include <string>
#include <vector>

namespace outside {

struct ProcessOutcome {
  bool started = false;  // false: the program could not be run at all
  int status = -1;       // its exit status; 128 + n when signal n ended it
  std::string errors;    // the start of what it wrote on standard error
};

// Runs argv[0] (searched on PATH) with the arguments as they are, standard input and output
// on /dev/null and standard error collected, and waits for it.
ProcessOutcome RunQuietly(const std::vector<std::string>& argv);

}  // namespace outside
