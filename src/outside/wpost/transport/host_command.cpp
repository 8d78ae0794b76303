/*
 * Runs a program without a shell, feeds it the input and keeps the start of what it writes, until
 * it ends or its time is up. RunCommand starts the child on the far ends of two pipes, closes its
 * own copies of those ends and then goes round one poll loop that writes, reads and looks for the
 * child's end. Doing all three by turns keeps the two processes from waiting on each other when a
 * pipe is full. Once started, the child is reaped inside the loop, whichever way the loop ends.
 */
#include "outside/wpost/transport/host_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

extern char** environ;

namespace wpost {

namespace {

// Bytes of output kept; what comes beyond them is read and dropped.
constexpr size_t kOutputKept = 4096;

// Owns one descriptor and closes it once: -1 marks it as closed, so Close may be called again, and
// copying is forbidden because two owners would close the same number.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool MakePipe(Fd& read, Fd& write) {
  int fds[2];
  // Close-on-exec keeps the pipe ends out of the child, except for the copies made for it as 0, 1
  // and 2. An inherited write end of the input would keep the child from ever seeing its end.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read.Reset(fds[0]);
  write.Reset(fds[1]);
  return true;
}

// A descriptor that becomes readable when the child ends (Linux 5.3 and later), else -1.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Holds SIGPIPE blocked while the input is written, so that a command that stops reading
// gives EPIPE instead of ending wpost; a SIGPIPE that became pending is taken away after.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~SigpipeBlock() {
    timespec zero{};
    // With a zero timeout this only collects what is pending. It has to come before the old mask
    // returns, or a pending SIGPIPE would be delivered at that moment.
    while (sigtimedwait(&set_, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t set_, old_;
};

CommandResult FromWaitStatus(int status) {
  CommandResult result;
  if (WIFEXITED(status)) {
    result.outcome = CommandResult::Outcome::Exited;
    result.exitStatus = WEXITSTATUS(status);
  } else {
    result.outcome = CommandResult::Outcome::Killed;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, std::string_view input,
                         int timeoutSeconds) {
  CommandResult result;
  if (argv.empty()) {
    result.outcome = CommandResult::Outcome::NotFound;
    result.startError = ENOENT;
    return result;
  }
  Fd inRead, inWrite, outRead, outWrite;
  if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite)) {
    result.startError = errno;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry close-on-exec, so they survive into the program. Output
  // and error text share one pipe and arrive mixed.
  posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Ignored and blocked signals pass on to a new program, so SIGPIPE gets its default action back
  // and the mask is emptied, whatever wpost itself has set.
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  // Group 0 makes the child the leader of a new process group whose number is its pid; the kill at
  // the deadline relies on this.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawnError = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // These copies must go: while wpost held the read end, a child that stopped reading would not
  // give EPIPE, and while it held the write end, the output would never come to its end.
  inRead.Close();
  outWrite.Close();
  if (spawnError != 0) {
    result.outcome = spawnError == ENOENT || spawnError == ENOTDIR
                         ? CommandResult::Outcome::NotFound
                         : CommandResult::Outcome::CannotStart;
    result.startError = spawnError;
    return result;
  }

  SigpipeBlock sigpipe;
  // Without this a large write to a slow reader would block past the deadline.
  fcntl(inWrite.get(), F_SETFL, O_NONBLOCK);
  fcntl(outRead.get(), F_SETFL, O_NONBLOCK);
  Fd exited(OpenPidFd(pid));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::string output;
  size_t written = 0;
  // With nothing to write, the child sees the end of its input at once.
  if (input.empty()) inWrite.Close();
  for (;;) {
    int status = 0;
    // Looked at before the deadline, so a child that ended just in time counts as ended and not as
    // timed out.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      result = FromWaitStatus(status);
      break;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      // The negative number reaches helpers the command started in its group; the waitpid after it
      // then reaps the child.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result = CommandResult{};
      result.outcome = CommandResult::Outcome::TimedOut;
      break;
    }
    pollfd fds[3];
    nfds_t n = 0;
    int inIndex = -1, outIndex = -1;
    // Closed pipes are left out of the set, as poll would report them again and again; the indexes
    // remember which entry is which.
    if (inWrite.open()) {
      inIndex = static_cast<int>(n);
      fds[n++] = {inWrite.get(), POLLOUT, 0};
    }
    if (outRead.open()) {
      outIndex = static_cast<int>(n);
      fds[n++] = {outRead.get(), POLLIN, 0};
    }
    if (exited.open()) fds[n++] = {exited.get(), POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Without a pid descriptor the end of the child is looked for every 50 ms.
    int wait = static_cast<int>(exited.open() ? left : std::min<long long>(left, 50));
    // The next round then takes the deadline branch, unless the child has ended by then.
    if (poll(fds, n, wait) < 0 && errno != EINTR) deadline = now;  // cannot wait: give up
    if (inIndex >= 0 && (fds[inIndex].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t r = write(inWrite.get(), input.data() + written, input.size() - written);
      // A pipe may take only part of the input, so the next write goes on from here.
      if (r > 0) written += static_cast<size_t>(r);
      if ((r < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
        inWrite.Close();  // done, or it stopped reading (EPIPE)
    }
    if (outIndex >= 0 && (fds[outIndex].revents & (POLLIN | POLLERR | POLLHUP))) {
      char buffer[4096];
      ssize_t r = read(outRead.get(), buffer, sizeof buffer);
      // Reading goes on after the limit is reached, or the child would block on a full pipe and
      // run into the deadline.
      if (r > 0 && output.size() < kOutputKept)
        output.append(buffer, std::min(static_cast<size_t>(r), kOutputKept - output.size()));
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) outRead.Close();
    }
  }
  // What it wrote just before it ended.
  if (outRead.open()) {
    char buffer[4096];
    ssize_t r;
    // The pipe does not block, so this stops when it is empty even if a process left behind still
    // holds the write end.
    while (output.size() < kOutputKept && (r = read(outRead.get(), buffer, sizeof buffer)) > 0)
      output.append(buffer, std::min(static_cast<size_t>(r), kOutputKept - output.size()));
  }
  // Set last, because the loop replaces the whole result when the child ends or times out.
  result.output = output;
  return result;
}

}  // namespace wpost
