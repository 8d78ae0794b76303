/*
 * Carries a string from a forked child to its parent through a pipe, with the exit code telling
 * whether it arrived whole.
 */
#include "support/run_child.h"

#include <cerrno>

namespace testing_support {

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop goes on from there.
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

}  // namespace

ChildOutput RunInChild(const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return {"", -1};
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {"", -1};
  }
  if (pid == 0) {
    close(fds[0]);
    int code = 125;
    try {
      code = WriteAll(fds[1], work()) ? 0 : 126;
    } catch (...) {
    }
    _exit(code);
  }
  // While the parent held this end open, ReadAll would never see the end of the pipe. Reading
  // comes before waitpid because a child blocked on a full pipe cannot exit.
  close(fds[1]);
  ChildOutput output;
  output.text = ReadAll(fds[0]);
  close(fds[0]);
  while (waitpid(pid, &output.status, 0) < 0 && errno == EINTR) {
  }
  return output;
}

}  // namespace testing_support
