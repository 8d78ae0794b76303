// The one way the suite starts a child: its streams, its signals, its environment, how it ended,
// and a child that stops reading what it is given.
#include "host/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <sstream>
#include <string>

namespace {

// The script is one argument to sh, so pipes, redirections and exit codes can be written inline.
// The streams stay at their defaults until a test sets them.
host::ChildOptions Shell(const std::string& script) {
  host::ChildOptions options;
  options.argv = {"sh", "-c", script};
  options.path = "/bin/sh";
  return options;
}

// tr ends only when its input ends, so this run finishes only if the write end of the input pipe
// is closed after the last byte.
TEST(RunToEnd, TheInputReachesTheChildAndItsOutputComesBack) {
  host::ChildOptions options = Shell("tr a-z A-Z");
  options.input = host::ChildStream::Pipe;
  options.output = host::ChildStream::Pipe;
  host::RunResult run = host::RunToEnd(options, "hello\n", 4096, 0);
  EXPECT_EQ(run.startError, 0);
  EXPECT_FALSE(run.timedOut);
  EXPECT_TRUE(run.end.exited);
  EXPECT_EQ(run.end.status, 0);
  EXPECT_EQ(run.output, "HELLO\n");
}

// Which of the two output streams come back, for each way of setting them.
TEST(RunToEnd, StandardErrorGoesWhereItIsSent) {
  struct Case {
    host::ChildStream output, errors;
    std::string comesBack;
  };
  // Output as the setting for errors means wherever standard output goes: with output at Null both
  // are lost, as in the last case. When both streams are Pipe, their text arrives in one string in
  // the order it was written.
  const Case cases[] = {
      {host::ChildStream::Pipe, host::ChildStream::Output, "out\nerr\n"},
      {host::ChildStream::Pipe, host::ChildStream::Pipe, "out\nerr\n"},
      {host::ChildStream::Pipe, host::ChildStream::Null, "out\n"},
      {host::ChildStream::Null, host::ChildStream::Pipe, "err\n"},
      {host::ChildStream::Null, host::ChildStream::Output, ""},
  };
  for (const Case& c : cases) {
    host::ChildOptions options = Shell("echo out; echo err >&2");
    options.output = c.output;
    options.errors = c.errors;
    EXPECT_EQ(host::RunToEnd(options, "", 4096, 0).output, c.comesBack)
        << static_cast<int>(c.output) << "/" << static_cast<int>(c.errors);
  }
}

TEST(RunToEnd, OnlyTheStartOfTheOutputIsKeptAndTheChildIsNeverHeldUp) {
  // A million bytes is far more than a pipe holds. If reading stopped after the 10 that are kept,
  // tr would block, or die of SIGPIPE if the pipe were closed; status 0 shows that the rest was
  // drained.
  host::ChildOptions options = Shell("head -c 1000000 /dev/zero | tr '\\0' x");
  options.output = host::ChildStream::Pipe;
  host::RunResult run = host::RunToEnd(options, "", 10, 0);
  EXPECT_TRUE(run.end.exited);
  EXPECT_EQ(run.end.status, 0);
  EXPECT_EQ(run.output, "xxxxxxxxxx");
}

// A child that reads nothing of a large input ends normally, and this process is not ended by
// the SIGPIPE its writes bring.
TEST(RunToEnd, AChildThatStopsReadingDropsTheRestOfTheInput) {
  // The input is 4 MiB, more than the pipe can take, so writing is still going on when the child
  // exits. Status 4 proves that the script reached its own end.
  host::ChildOptions options = Shell("head -c 3; exit 4");
  options.input = host::ChildStream::Pipe;
  options.output = host::ChildStream::Pipe;
  host::RunResult run = host::RunToEnd(options, std::string(4 << 20, 'y'), 4096, 0);
  EXPECT_TRUE(run.end.exited);
  EXPECT_EQ(run.end.status, 4);
  EXPECT_EQ(run.output, "yyy");
  // A SIGPIPE that was merely blocked during the writes would still be pending here and could
  // strike once it was unblocked.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(RunToEnd, AStartThatFailsSaysWhy) {
  // No path is given, so the program is looked for by its name in argv.
  host::ChildOptions missing;
  missing.argv = {"wirepost-no-such-program"};
  EXPECT_EQ(host::RunToEnd(missing, "", 10, 0).startError, ENOENT);

  // This file exists but has no execute permission, which gives a different error from a missing
  // one.
  host::ChildOptions notAProgram;
  notAProgram.argv = {"passwd"};
  notAProgram.path = "/etc/passwd";
  EXPECT_EQ(host::RunToEnd(notAProgram, "", 10, 0).startError, EACCES);
}

TEST(ChildEnd, AnExitStatusAndASignalAsTheShellGivesThem) {
  host::RunResult exited = host::RunToEnd(Shell("exit 3"), "", 0, 0);
  EXPECT_TRUE(exited.end.exited);
  EXPECT_EQ(exited.end.ShellStatus(), 3);

  // $$ is the shell's own process id, so the shell itself dies by the signal. ShellStatus then
  // gives 128 + 15 = 143, while a normal exit gives its status unchanged.
  host::RunResult killed = host::RunToEnd(Shell("kill -TERM $$"), "", 0, 0);
  EXPECT_FALSE(killed.end.exited);
  EXPECT_EQ(killed.end.signal, SIGTERM);
  EXPECT_EQ(killed.end.ShellStatus(), 128 + SIGTERM);
}

// The signal masks of /proc/<pid>/status, as numbers.
unsigned long long Mask(const std::string& status, const std::string& name) {
  // A line looks like "SigIgn:", a tab and hexadecimal digits. The search matches only at the
  // line's start, and stoull skips the tab.
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(name + ":", 0) == 0)
      return std::stoull(line.substr(name.size() + 1), nullptr, 16);
  ADD_FAILURE() << name << " not in " << status;
  // With all bits set, a caller's comparison with 0 fails too, so a missing line cannot pass for
  // an empty mask.
  return ~0ull;
}

// Signal n is bit n - 1 in these masks: SIGINT, 2, is 0x2 and SIGPIPE, 13, is 0x1000.
unsigned long long Bit(int signal) {
  return 1ull << (signal - 1);
}

// Whatever this process ignores or blocks, a child starts with SIGPIPE, SIGINT and SIGQUIT at
// their defaults and nothing blocked.
TEST(Child, StartsWithTheDefaultSignalsWhateverThisProcessHasDone) {
  struct sigaction ignore {
  }, oldPipe{}, oldInt{};
  // Ignored signals and the blocked mask both survive fork and exec, so the child would inherit
  // these settings unless the start resets them.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigaction(SIGINT, &ignore, &oldInt);
  sigset_t block, oldMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &block, &oldMask);

  host::ChildOptions options;
  options.argv = {"cat", "/proc/self/status"};
  options.output = host::ChildStream::Pipe;
  host::RunResult run = host::RunToEnd(options, "", 1 << 16, 0);

  // Restored before the first assertion, because a failing ASSERT leaves the test at once and
  // later tests share this process.
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);

  ASSERT_EQ(run.end.status, 0) << run.output;
  // Only these three are checked, since other signals may be ignored by whatever started the test.
  // The blocked mask must be wholly empty.
  EXPECT_EQ(Mask(run.output, "SigIgn") & (Bit(SIGPIPE) | Bit(SIGINT) | Bit(SIGQUIT)), 0u);
  EXPECT_EQ(Mask(run.output, "SigBlk"), 0u);
}

TEST(Child, GetsTheEnvironmentItIsGivenAndNoOther) {
  const std::vector<std::string> environment = {"ONLY=this"};
  host::ChildOptions options;
  options.argv = {"env"};
  options.path = "/usr/bin/env";
  // The options hold a pointer, so the vector must outlive the run.
  options.environment = &environment;
  options.output = host::ChildStream::Pipe;
  EXPECT_EQ(host::RunToEnd(options, "", 4096, 0).output, "ONLY=this\n");
}

TEST(RunQuietly, KeepsWhatTheProgramSaysOnStandardError) {
  host::QuietRun run = host::RunQuietly({"sh", "-c", "echo out; echo trouble >&2; exit 2"});
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "trouble\n");

  // A program that cannot start leaves the reason in errors, as its name and the system's error
  // text, where a caller would otherwise find the child's own words.
  host::QuietRun missing = host::RunQuietly({"wirepost-no-such-program"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.errors, "wirepost-no-such-program: No such file or directory");
}

}  // namespace
