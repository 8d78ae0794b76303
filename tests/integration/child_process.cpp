/*
 * Starts programs with fork and execv for the integration tests and collects their ends. A
 * ChildProcess leads a process group of its own and writes to a log file; Running() and Stop()
 * signal that group and set pid_ to -1 once the leader is dealt with, so a later call does
 * nothing. RunToEnd() instead blocks, gathering the output through a pipe.
 */
#include "integration/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace integration {

namespace {

// Needs at least the program's path in argv. _exit leaves without flushing stdio buffers copied
// from the parent.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Waits for the process to end, up to `limit`; whether it has (and was reaped).
bool Reap(pid_t pid, std::chrono::milliseconds limit, int* status) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    pid_t r = waitpid(pid, status, WNOHANG);
    // ECHILD means there is nothing left to wait for, which counts as ended.
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile) {
  int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) throw std::runtime_error("cannot open " + logFile);
  pid_ = fork();
  if (pid_ < 0) {
    close(log);
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    setpgid(0, 0);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    // The copies made by dup2 lack close-on-exec, so they survive execv while the original
    // descriptor closes.
    dup2(log, 1);
    dup2(log, 2);
    Exec(argv);
  }
  setpgid(pid_, pid_);  // also here, so that it holds before the child runs
  close(log);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The program held so far must be stopped before its pid is overwritten, or nobody would stop
    // it.
    Stop();
    pid_ = other.pid_;
    other.pid_ = -1;
  }
  return *this;
}

bool ChildProcess::Running() {
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  killpg(pid_, SIGKILL);  // what it started may still run
  pid_ = -1;
  return false;
}

void ChildProcess::Stop() {
  if (pid_ < 0) return;
  int status = 0;
  killpg(pid_, SIGTERM);
  if (!Reap(pid_, std::chrono::seconds(10), &status)) {
    killpg(pid_, SIGKILL);
    Reap(pid_, std::chrono::seconds(5), &status);
  }
  // Servers that outlived their leader in the group.
  if (killpg(pid_, 0) == 0) {
    // Signal 0 only asks whether the group still has members; those get a short while to finish
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    killpg(pid_, SIGKILL);
  }
  pid_ = -1;
}

int RunToEnd(const std::vector<std::string>& argv, std::string* output) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return -1;
  }
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    Exec(argv);
  }
  // While the parent held the write end open, read would never report the end of the output.
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after reading, because a child blocked on a full pipe would never end.
  waitpid(pid, &status, 0);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace integration
