/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal on the master side:
 * output read there feeds the emulator, whose replies go back with the keys a test sends. The
 * master does not block and ReadOnce alone drains it, so the waits loop over reading, checking and
 * polling against a steady-clock deadline. Exited reaps the child and keeps its status for later
 * calls. The slave stays open here until destruction, so the terminal modes can still be read
 * after the program has ended.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "support/built_files.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A deadline already past gives 0, which makes poll return at once; a negative number would make
// it wait without limit.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// The environment the program gets, as NAME=value strings.
std::vector<std::string> Environment(const Options& options) {
  // Later steps win: inherited variables, then TERM and LANG, then the removals, then options.env.
  // A name in both unsetEnv and env therefore ends up set.
  std::map<std::string, std::string> env;
  if (!options.clearEnv) {
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::size_t eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // These would override what the test sets up: the size the pseudo-terminal has (curses
    // prefers LINES and COLUMNS), colours, the key timing, and a chain record of our own.
    for (const char* name : {"LINES", "COLUMNS", "NO_COLOR", "ESCDELAY", "WIREPOST_CHAIN"})
      env.erase(name);
  }
  env["TERM"] = options.term;
  if (!options.lang.empty()) {
    // LC_ALL takes precedence over LANG, so an inherited one would undo the language chosen here.
    env["LANG"] = options.lang;
    env.erase("LC_ALL");
  }
  for (const std::string& name : options.unsetEnv) env.erase(name);
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until exec; the
// null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(int slave, const char* cwd, char** argv, char** envp) {
  // The order matters: only a session leader without a controlling terminal can take one, and
  // setsid makes the child just that. Being the controlling terminal lets Ctrl-C and size changes
  // reach the program as signals.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  // A slave numbered 0 to 2 is itself one of the standard descriptors and has to stay open.
  if (slave > 2) close(slave);
  // Blocked and ignored signals stay so across exec, so both are reset here lest the program
  // inherit the test runner's settings.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
  if (cwd && chdir(cwd) != 0) {
    const char message[] = "e2e: cannot change to the working directory\r\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(127);
  }
  // A name without a slash is looked up on this process's PATH, not on the one in envp.
  execvpe(argv[0], argv, envp);
  const char message[] = "e2e: cannot execute the program\r\n";
  (void)!write(2, message, sizeof message - 1);
  _exit(127);
}

}  // namespace

std::string Binary(const std::string& name) {
  return testing_support::BuiltFile(name);
}

namespace keys {
std::string F(int n) {
  static const char* const kBytes[10] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                         "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                         "\x1b[20~", "\x1b[21~"};
  if (n < 1 || n > 10) throw std::out_of_range("F" + std::to_string(n));
  return kBytes[n - 1];
}
}  // namespace keys

Terminal::Terminal(const Options& options)
    : screen_(options.rows, options.cols,
              {.answer = [this](std::string_view bytes) { Answer(bytes); },
               .bell = [this] { ++bells_; }}) {
  if (options.argv.empty()) throw std::invalid_argument("no program to run");
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  // Without this flag the child would keep the master open across exec, and closing it here would
  // not hang the terminal up. The copies dup2 makes for the child do not carry the flag.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  tcgetattr(slave_, &startModes_);

  std::vector<std::string> argv = options.argv;
  // A relative program path names a file from here, not from the program's directory.
  if (argv[0].find('/') != std::string::npos && argv[0][0] != '/')
    argv[0] = std::filesystem::absolute(argv[0]).string();
  // Strings and pointer lists are built before the fork, since the child must not allocate memory.
  std::vector<std::string> envp = Environment(options);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(envp);
  const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) StartChild(slave_, cwd, argvPointers.data(), envPointers.data());
}

Terminal::~Terminal() {
  if (!Exited()) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  Hangup();
  close(slave_);
}

void Terminal::Answer(std::string_view bytes) {
  // The terminal's answers to the program's queries (cursor position, device attributes).
  std::size_t done = 0;
  // A write that takes nothing ends the loop without a retry or an error, unlike in Send.
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void Terminal::Send(std::string_view bytes) {
  if (master_ < 0) throw std::runtime_error("the terminal has been hung up");
  std::size_t done = 0;
  // The deadline is looked at only when a write takes nothing, so a long text that keeps moving is
  // not cut off.
  auto deadline = Clock::now() + kTimeout;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
    } else if (Clock::now() > deadline) {
      throw std::runtime_error("the program does not read its input");
    } else {
      ReadOnce(10);  // the program may be waiting for us to read its output
    }
  }
}

bool Terminal::ReadOnce(int waitMs) {
  if (master_ < 0) {
    // With no descriptors poll is a plain sleep, so loops that wait after a hang-up do not spin.
    if (waitMs > 0) poll(nullptr, 0, waitMs);
    return false;
  }
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return false;
  bool any = false;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    // Normally this means that nothing more is there for now. The open slave keeps the program's
    // end from showing as an end of file, so callers ask Exited for that.
    if (n <= 0) break;
    screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    any = true;
  }
  return any;
}

void Terminal::Pump(Ms duration) {
  auto deadline = Clock::now() + duration;
  do {
    ReadOnce(RemainingMs(deadline));
  } while (Clock::now() < deadline);
}

testing::AssertionResult Terminal::WaitUntil(const std::function<bool()>& condition,
                                             const std::string& what, Ms timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    while (ReadOnce(0)) {
    }
    if (condition()) return testing::AssertionSuccess();
    if (Exited()) {
      // The program may have written between the last read and its end, so the rest is read and
      // the condition tried once more; text printed just before exiting still counts.
      while (ReadOnce(0)) {
      }
      if (condition()) return testing::AssertionSuccess();
      return testing::AssertionFailure()
             << "the program ended (status " << exit_->code << ", signal " << exit_->signal
             << ") before " << what << "; the screen:\n"
             << Dump();
    }
    if (Clock::now() >= deadline)
      return testing::AssertionFailure() << "timed out waiting for " << what << "; the screen:\n"
                                         << Dump();
    // The 50 ms limit is there because the program's end does not wake the poll; Exited has to be
    // asked again.
    ReadOnce(std::min(50, RemainingMs(deadline)));
  }
}

testing::AssertionResult Terminal::WaitForText(std::string_view text, Ms timeout) {
  return WaitUntil([&] { return Shows(text); }, "\"" + std::string(text) + "\"", timeout);
}

testing::AssertionResult Terminal::WaitForTextAt(int row, std::string_view text, Ms timeout) {
  return WaitUntil([&] { return ScreenText(row).find(text) != std::string::npos; },
                   "\"" + std::string(text) + "\" on row " + std::to_string(row), timeout);
}

testing::AssertionResult Terminal::WaitForTextAtCell(int row, int col, std::string_view text,
                                                     Ms timeout) {
  // The length in characters of UTF-8 text: the bytes that do not continue a character.
  int length = 0;
  // For "é", bytes C3 A9, C3 masks to C0 and counts while A9 masks to 80 and does not, giving a
  // length of 1.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  return WaitUntil([&] { return Text(row, col, length) == text; },
                   "\"" + std::string(text) + "\" at row " + std::to_string(row) + ", column " +
                       std::to_string(col),
                   timeout);
}

// Succeeds at once if the text has not appeared yet, so wait for it to show first.
testing::AssertionResult Terminal::WaitForTextGone(std::string_view text, Ms timeout) {
  return WaitUntil([&] { return !Shows(text); }, "\"" + std::string(text) + "\" to disappear",
                   timeout);
}

bool Terminal::Shows(std::string_view text) const {
  // Rows are searched one by one, so text that runs over a row's end is not found.
  for (int r = 1; r <= Rows(); ++r)
    if (ScreenText(r).find(text) != std::string::npos) return true;
  return false;
}

std::string Terminal::Dump() const {
  std::string out;
  for (int r = 1; r <= Rows(); ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d|", r);
    out += number + ScreenText(r) + "|\n";
  }
  return out;
}

void Terminal::Resize(int rows, int cols) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // Output for the old size is read first, and the emulator is resized before the kernel signals
  // the program, so that the redraw meets a screen of the new size.
  while (ReadOnce(0)) {
  }
  screen_.Resize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::Hangup() {
  // The value -1 makes Send throw and ReadOnce merely sleep, and lets the destructor hang up again
  // without a second close.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void Terminal::Kill(int signal) {
  // Once the child has been reaped its pid may pass to another process, so it must not be
  // signalled then.
  if (!Exited()) kill(pid_, signal);
}

bool Terminal::Exited() {
  if (exit_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ExitStatus e;
  // Just one field is set: an exit with 3 gives code 3 and signal 0, a SIGKILL gives code -1 and
  // signal 9.
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  exit_ = e;
  return true;
}

std::optional<ExitStatus> Terminal::WaitForExit(Ms timeout) {
  auto deadline = Clock::now() + timeout;
  // Reading goes on during the wait, since a program stuck writing to a full terminal would never
  // end.
  while (!Exited()) {
    if (Clock::now() >= deadline) return std::nullopt;
    ReadOnce(std::min(20, RemainingMs(deadline)));
  }
  while (ReadOnce(0)) {
  }
  return exit_;
}

struct termios Terminal::Modes() const {
  struct termios modes = {};
  tcgetattr(slave_, &modes);
  return modes;
}

testing::AssertionResult Terminal::Restored() const {
  struct termios now = Modes();
  struct Flag {
    const char* name;
    tcflag_t termios::*field;
    tcflag_t bit;
  };
  // Each entry names the mode word that holds its bit, so one loop compares input, output and
  // local modes; bits not listed may differ unnoticed.
  const Flag flags[] = {
      {"ICANON", &termios::c_lflag, ICANON}, {"ECHO", &termios::c_lflag, ECHO},
      {"ISIG", &termios::c_lflag, ISIG},     {"IEXTEN", &termios::c_lflag, IEXTEN},
      {"ICRNL", &termios::c_iflag, ICRNL},   {"IXON", &termios::c_iflag, IXON},
      {"OPOST", &termios::c_oflag, OPOST},   {"ONLCR", &termios::c_oflag, ONLCR},
  };
  std::string wrong;
  for (const Flag& f : flags) {
    bool before = (startModes_.*f.field & f.bit) != 0;
    bool after = (now.*f.field & f.bit) != 0;
    if (before != after) wrong += std::string(" ") + f.name + (after ? " on" : " off");
  }
  // These two come from the emulator, so the program's last output must have been read, as
  // WaitForExit does.
  if (!CursorVisible()) wrong += " cursor hidden";
  if (AltScreen()) wrong += " alternate screen still shown";
  if (wrong.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal not restored:" << wrong;
}

}  // namespace e2e
