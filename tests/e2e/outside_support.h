// What the end-to-end tests of the outside programs share: a scratch directory, the source
// tree, commands run without a terminal and the environment a program must not inherit. The
// drive's files and the menu steps come from drive_files.h and suite_steps.h.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/run_child.h"
#include "support/scratch_dir.h"

namespace e2e_outside {

namespace fs = std::filesystem;

// The source tree: WIREPOST_SOURCE when it is set, else the tree this file is in.
inline fs::path SourceDir() {
  if (const char* dir = std::getenv("WIREPOST_SOURCE"); dir && *dir) return fs::path(dir);
  return fs::weakly_canonical(fs::path(__FILE__)).parent_path().parent_path().parent_path();
}

// A private directory removed with the test.
class Scratch : public testing_support::ScratchDir {
 public:
  Scratch() : ScratchDir("wirepost-outside") {}
};

// Runs a command without a terminal and gives its exit status.
inline int RunCommand(const std::vector<std::string>& argv) {
  const int status = testing_support::RunChild(argv);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The settings of the suite a test must not inherit from the one running the tests.
inline std::vector<std::string> SuiteVariables() {
  std::vector<std::string> names = {"WIREPOST_CHAIN",
                                    "WIREPOST_MESSAGE_FILE",
                                    "WIREPOST_PROGRAMS",
                                    "WIREPOST_PASSWORD_OFFSET",
                                    "WIREPOST_ALIASES",
                                    "VISUAL",
                                    "EDITOR"};
  for (char d = 'A'; d <= 'Z'; ++d) names.push_back(std::string("WIREPOST_DRIVE_") + d);
  return names;
}

}  // namespace e2e_outside
