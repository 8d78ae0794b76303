// Runs a command as a real child process, with this process's terminal and environment, and
// gives its wait status for the caller to read as it needs. A command that cannot be started
// exits with 127.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

inline int RunChild(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(argp[0], argp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace testing_support
