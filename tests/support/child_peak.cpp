/*
 * Runs the work in a forked child and brings one number back through a pipe. The child resets its
 * peak, notes its resident size and writes how far the peak then rose, in bytes, or -1 when the
 * work threw; the parent reads that before it reaps the child.
 */
#include "support/child_peak.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace testing_support {

namespace {

// The number after `field` at the start of a line, or -1 when no line starts with it; atoll skips
// the blanks before it and stops at the unit.
long long StatusKilobytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
  return -1;
}

}  // namespace

ChildPeak PeakInChild(const std::function<void()>& work) {
  int pipeFds[2];
  ChildPeak result;
  if (pipe(pipeFds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    long long peak = -1;
    {
      std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
      const long long before = StatusKilobytes("VmRSS:");
      try {
        work();
        peak = (StatusKilobytes("VmHWM:") - before) * 1024;
      } catch (...) {
        peak = -1;
      }
    }
    ssize_t written = write(pipeFds[1], &peak, sizeof peak);
    // _exit skips the exit handlers and stream buffers that the fork copied from the parent.
    _exit(written == sizeof peak && peak >= 0 ? 0 : 3);
  }
  close(pipeFds[1]);
  long long peak = -1;
  ssize_t got = read(pipeFds[0], &peak, sizeof peak);
  close(pipeFds[0]);
  waitpid(pid, &result.status, 0);
  result.finished =
      got == sizeof peak && WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
  result.peakBytes = peak;
  return result;
}

}  // namespace testing_support
