/*
 * Starts child processes with chosen streams, moves their input and output, and reaps them. Start
 * builds the spawn settings and hands this side's pipe ends to the Child, which also holds the
 * process id until Ended or Wait has taken the status; a pid_ of -1 means there is nothing to wait
 * for. RunToEnd drives a Child through one poll loop that feeds input, gathers output and watches
 * for the end and the deadline, and RunQuietly uses it to keep just the error text.
 * InterruptsIgnored stands apart and changes this process's own signal handling.
 */
#include "host/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

extern char** environ;

namespace host {

namespace {

constexpr size_t kQuietErrorsKept = 4096;

// Setting the variable to -1 makes a second call harmless; without it a reused descriptor number
// could be closed by mistake.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The descriptors of one pipe, closed when they go unless taken.
struct Pipe {
  int read = -1, write = -1;
  ~Pipe() {
    CloseFd(read);
    CloseFd(write);
  }
  int Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    read = fds[0];
    write = fds[1];
    return 0;
  }
  // Leaves -1 behind, so the destructor passes over a descriptor that now belongs to the caller.
  int TakeRead() { return std::exchange(read, -1); }
  int TakeWrite() { return std::exchange(write, -1); }
};

// posix_spawn's two argument blocks, given back when they go.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The pointers borrow from texts, which must outlive the spawn call.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (const std::string& t : texts) out.push_back(const_cast<char*>(t.c_str()));
  out.push_back(nullptr);
  return out;
}

// Exit code 3 gives exited with status 3; death by SIGKILL leaves exited as it was and sets signal
// to 9.
ChildEnd FromWaitStatus(int status) {
  ChildEnd end;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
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

// Holds SIGPIPE blocked while a child's input is written, so that a child that stops reading
// gives EPIPE instead of ending this process; a SIGPIPE that became pending is taken away
// after.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~SigpipeBlock() {
    // A zero timeout takes a pending signal without waiting. This must come before the old mask is
    // restored, or the pending SIGPIPE would be delivered at that moment.
    timespec zero{};
    while (sigtimedwait(&set_, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t set_, old_;
};

// Appends no more than the room left: with 4000 bytes kept, a limit of 4096 and 200 read, 96 go
// in. A failed read (got below zero) adds nothing.
void Keep(std::string& kept, const char* bytes, ssize_t got, size_t keep) {
  if (got > 0 && kept.size() < keep)
    kept.append(bytes, std::min(static_cast<size_t>(got), keep - kept.size()));
}

}  // namespace

// The source is left with -1 in place of its id and pipes, so its destructor neither closes nor
// waits for what moved here.
Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      ownGroup_(other.ownGroup_),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)) {}

// The pipes are closed before the wait: a child reading its input then sees the end, and one
// blocked on a full output pipe is released. The other order could wait forever.
Child::~Child() {
  CloseInputPipe();
  CloseOutputPipe();
  if (pid_ > 0) Wait();
}

// Returns 0 or an errno value. The Child's members are set only after a successful spawn; on an
// early return the local Pipe objects close what was opened.
int Child::Start(const ChildOptions& options) {
  if (options.argv.empty()) return ENOENT;
  Pipe in, out;
  if (options.input == ChildStream::Pipe)
    if (int err = in.Open()) return err;
  const bool outputPipe = options.output == ChildStream::Pipe;
  // Errors sent to Output share the output pipe if there is one. If output is not a pipe, they
  // copy descriptor 1 in the last branch below, which is why 1 is set up before 2.
  const bool errorsPipe =
      options.errors == ChildStream::Pipe || (options.errors == ChildStream::Output && outputPipe);
  if (outputPipe || errorsPipe)
    if (int err = out.Open()) return err;

  SpawnSetup setup;
  posix_spawn_file_actions_t* actions = &setup.actions;
  if (options.input == ChildStream::Pipe)
    posix_spawn_file_actions_adddup2(actions, in.read, 0);
  else if (options.input == ChildStream::Null)
    posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  if (outputPipe)
    posix_spawn_file_actions_adddup2(actions, out.write, 1);
  else if (options.output == ChildStream::Null)
    posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  if (errorsPipe)
    posix_spawn_file_actions_adddup2(actions, out.write, 2);
  else if (options.errors == ChildStream::Null)
    posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
  else if (options.errors == ChildStream::Output)
    posix_spawn_file_actions_adddup2(actions, 1, 2);

  sigset_t defaults, none;
  sigemptyset(&defaults);
  // Ignored signals, such as those set by InterruptsIgnored, would otherwise stay ignored in the
  // child.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (options.ownProcessGroup) {
    // Group 0 makes the child the leader of a new group numbered by its own pid, which is what
    // lets Kill address the group as -pid_.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&setup.attributes, flags);

  std::vector<char*> argv = Pointers(options.argv);
  std::vector<char*> envp;
  if (options.environment) envp = Pointers(*options.environment);
  char** env = options.environment ? envp.data() : environ;
  pid_t pid = -1;
  const int err =
      options.path.empty()
          ? posix_spawnp(&pid, argv[0], actions, &setup.attributes, argv.data(), env)
          : posix_spawn(&pid, options.path.c_str(), actions, &setup.attributes, argv.data(), env);
  if (err != 0) return err;
  pid_ = pid;
  ownGroup_ = options.ownProcessGroup;
  // The child's ends stay in the local pipes and close on return. Were the write end of the output
  // kept open here, reading would never reach the end.
  input_ = in.TakeWrite();
  output_ = out.TakeRead();
  return 0;
}

int Child::TakeInputPipe() {
  return std::exchange(input_, -1);
}
void Child::CloseInputPipe() {
  CloseFd(input_);
}
void Child::CloseOutputPipe() {
  CloseFd(output_);
}

// Does not block. With no child left it returns true and leaves end untouched; a status it
// collects is gone for a later Wait, which then returns an empty ChildEnd.
bool Child::Ended(ChildEnd& end) {
  if (pid_ <= 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  end = FromWaitStatus(status);
  return true;
}

ChildEnd Child::Wait() {
  if (pid_ <= 0) return {};
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  // Once reaped, the number may be given to another process, so it must not be waited for or
  // killed again.
  pid_ = -1;
  return got < 0 ? ChildEnd{} : FromWaitStatus(status);
}

// Leaves pid_ set, as the killed child still has to be reaped by Wait.
void Child::Kill() {
  if (pid_ <= 0) return;
  if (ownGroup_) kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
}

// The startError field is nonzero if nothing ran. At most keep bytes of output are returned, and a
// timeoutSeconds of 0 or less sets no deadline.
RunResult RunToEnd(const ChildOptions& options, std::string_view input, size_t keep,
                   int timeoutSeconds) {
  RunResult result;
  Child child;
  if ((result.startError = child.Start(options)) != 0) return result;

  SigpipeBlock sigpipe;
  // Without this, writing more than the pipe has room for would block here while the child blocks
  // on its own full output.
  if (child.InputPipe() >= 0) fcntl(child.InputPipe(), F_SETFL, O_NONBLOCK);
  if (child.OutputPipe() >= 0) fcntl(child.OutputPipe(), F_SETFL, O_NONBLOCK);
  int exited = OpenPidFd(child.Pid());
  const bool timed = timeoutSeconds > 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  size_t written = 0;
  bool giveUp = false;  // it cannot be waited for here
  // With nothing to send, the child should see the end of its input at once.
  if (input.empty()) child.CloseInputPipe();
  for (;;) {
    // Asked before the deadline is looked at, so a child that has ended in time is not reported as
    // timed out.
    if (child.Ended(result.end)) break;
    auto now = std::chrono::steady_clock::now();
    if ((timed && now >= deadline) || giveUp) {
      child.Kill();
      child.Wait();
      // The status of the kill is dropped; timedOut is set for a failed poll as well.
      result.end = {};
      result.timedOut = true;
      break;
    }
    pollfd fds[3];
    nfds_t n = 0;
    int inIndex = -1, outIndex = -1;
    if (child.InputPipe() >= 0) {
      inIndex = static_cast<int>(n);
      fds[n++] = {child.InputPipe(), POLLOUT, 0};
    }
    if (child.OutputPipe() >= 0) {
      outIndex = static_cast<int>(n);
      fds[n++] = {child.OutputPipe(), POLLIN, 0};
    }
    if (exited >= 0) fds[n++] = {exited, POLLIN, 0};
    // Without a pid descriptor the end of the child is looked for every 50 ms.
    long long left =
        timed ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() : -1;
    // With 1200 ms left the wait is 50, with 20 left it is 20, and with no deadline it is 50.
    if (exited < 0) left = left < 0 ? 50 : std::min<long long>(left, 50);
    if (poll(fds, n, static_cast<int>(left)) < 0 && errno != EINTR) giveUp = true;
    if (inIndex >= 0 && (fds[inIndex].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t r = write(child.InputPipe(), input.data() + written, input.size() - written);
      if (r > 0) written += static_cast<size_t>(r);
      if ((r < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
        child.CloseInputPipe();  // done, or it stopped reading (EPIPE)
    }
    if (outIndex >= 0 && (fds[outIndex].revents & (POLLIN | POLLERR | POLLHUP))) {
      char buffer[4096];
      ssize_t r = read(child.OutputPipe(), buffer, sizeof buffer);
      // Reading goes on after the limit is reached and the surplus is dropped, so that the child
      // does not stall on a full pipe.
      Keep(result.output, buffer, r, keep);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) child.CloseOutputPipe();
    }
  }
  if (exited >= 0) close(exited);
  // What it wrote just before it ended.
  if (child.OutputPipe() >= 0) {
    // The pipe is non-blocking, so if a grandchild still holds it open the read fails with EAGAIN
    // and the loop ends instead of hanging.
    char buffer[4096];
    ssize_t r;
    while (result.output.size() < keep && (r = read(child.OutputPipe(), buffer, sizeof buffer)) > 0)
      Keep(result.output, buffer, r, keep);
  }
  return result;
}

// Runs without a time limit. Output goes to /dev/null and errors alone into the pipe, so
// result.output holds the error text; if the start fails, errors explains why and started is not
// set.
QuietRun RunQuietly(const std::vector<std::string>& argv) {
  QuietRun run;
  if (argv.empty()) return run;
  ChildOptions options;
  options.argv = argv;
  options.input = ChildStream::Null;
  options.output = ChildStream::Null;
  options.errors = ChildStream::Pipe;
  RunResult result = RunToEnd(options, "", kQuietErrorsKept, 0);
  if (result.startError != 0) {
    run.errors = argv[0] + ": " + std::strerror(result.startError);
    return run;
  }
  run.started = true;
  run.status = result.end.ShellStatus();
  run.errors = std::move(result.output);
  return run;
}

// Ctrl-C reaches the whole foreground group, so this process would otherwise be ended along with
// the child. The old actions are saved for the destructor to put back.
InterruptsIgnored::InterruptsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt_);
  sigaction(SIGQUIT, &ignore, &oldQuit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGQUIT, &oldQuit_, nullptr);
}

}  // namespace host
