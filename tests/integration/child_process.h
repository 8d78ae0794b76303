// Programs the integration tests start: servers that run until the test stops them, and tools
// that run to their end. Arguments never hold a password.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace integration {

// A program running in a process group of its own, so that stopping it stops the processes
// it started too.
class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts argv[0] (a path) with standard output and standard error appended to logFile.
  // Throws std::runtime_error when it cannot be started.
  ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
  ~ChildProcess() { Stop(); }
  ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // SIGTERM to the group, SIGKILL to what is left of it after a few seconds; reaps it.
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Runs a program to its end; its output (standard output and error) into *output. Returns
// the exit status, or -1 when it could not be run or was killed.
int RunToEnd(const std::vector<std::string>& argv, std::string* output = nullptr);

}  // namespace integration
