// Running a piece of a test in a real child process: a command with this process's terminal and
// environment (RunChild), or a function whose result comes back through a pipe (RunInChild),
// for work that kills itself, changes its mounts or must not leave its memory in this process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Runs the command and gives its wait status for the caller to read as it needs. A command that
// cannot be started exits with 127.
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

// What a child of RunInChild gave back.
struct ChildOutput {
  std::string text;  // what the work returned, whole
  int status = 0;    // the child's wait status
  // The work returned and its text was written.
  bool Finished() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs work in a forked child and waits for it. The child writes what work returned into a pipe
// and exits with 0; an exception out of work ends it with 125 and a failed write with 126. A
// pipe or fork that fails gives status -1.
ChildOutput RunInChild(const std::function<std::string()>& work);

}  // namespace testing_support
