#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "host/text/cp437.h"
#include "support/built_files.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// The environment the program gets, as NAME=value strings.
std::vector<std::string> Environment(const Options& options) {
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
    env["LANG"] = options.lang;
    env.erase("LC_ALL");
  }
  for (const std::string& name : options.unsetEnv) env.erase(name);
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(int slave, const char* cwd, char** argv, char** envp) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (slave > 2) close(slave);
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
  execvpe(argv[0], argv, envp);
  const char message[] = "e2e: cannot execute the program\r\n";
  (void)!write(2, message, sizeof message - 1);
  _exit(127);
}

// libvterm 0.1 applies only the first mode of a DEC private mode set or reset with several
// ("\E[?12;25h", the very-visible cursor of xterm's terminfo), where xterm applies each. The
// output is rewritten to one sequence per mode before libvterm sees it; `pending` keeps a
// sequence cut off at the end of a read for the next one.
std::string SplitDecModes(std::string& pending, const char* bytes, std::size_t length) {
  const std::string in = pending + std::string(bytes, length);
  pending.clear();
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t esc = in.find("\x1b[?", i);
    if (esc == std::string::npos) {
      // Keep a trailing "\E" or "\E[" that may start such a sequence.
      std::size_t keep = 0;
      if (in.size() - i >= 1 && in.back() == '\x1b') keep = 1;
      if (in.size() - i >= 2 && in.compare(in.size() - 2, 2, "\x1b[") == 0) keep = 2;
      out.append(in, i, in.size() - i - keep);
      pending = in.substr(in.size() - keep);
      break;
    }
    out.append(in, i, esc - i);
    std::size_t end = esc + 3;
    while (end < in.size() && (std::isdigit(static_cast<unsigned char>(in[end])) || in[end] == ';'))
      ++end;
    if (end == in.size() && end - esc < 64) {
      pending = in.substr(esc);
      break;
    }
    const std::string params = in.substr(esc + 3, end - esc - 3);
    const char final = end < in.size() ? in[end] : '\0';
    if ((final == 'h' || final == 'l') && params.find(';') != std::string::npos) {
      std::size_t start = 0;
      for (;;) {
        std::size_t semi = params.find(';', start);
        out += "\x1b[?" + params.substr(start, semi - start) + final;
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    } else {
      out.append(in, esc, end - esc + (end < in.size() ? 1 : 0));
    }
    i = end + 1;
  }
  return out;
}

}  // namespace

std::string Binary(const std::string& name) {
  return testing_support::BuiltFile(name);
}

int ScreenCell::PcColour(int index) {
  static const int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (index < 0 || index > 15) return -1;
  return kPc[index & 7] + (index & 8);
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

// libvterm's callbacks, with access to the terminal's state.
struct VTermHooks {
  static void Output(const char* bytes, size_t length, void* user) {
    // Answers to the program's queries (cursor position, device attributes) go back to it.
    auto* t = static_cast<Terminal*>(user);
    std::size_t done = 0;
    while (done < length) {
      ssize_t n = write(t->master_, bytes + done, length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* t = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) {
      t->altScreen_ = value->boolean != 0;
      t->altScreenUsed_ = t->altScreenUsed_ || t->altScreen_;
    }
    return 1;
  }
  static int EmulatorProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<Terminal*>(user)->bells_;
    return 1;
  }
};

Terminal::Terminal(const Options& options) : rows_(options.rows), cols_(options.cols) {
  if (options.argv.empty()) throw std::invalid_argument("no program to run");
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  tcgetattr(slave_, &startModes_);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VTermHooks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Named members on a value-initialised struct: libvterm releases add callbacks at its end
  // (0.3.3 adds sb_clear), which then stay null here.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &VTermHooks::TermProp;
    callbacks.bell = &VTermHooks::Bell;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> argv = options.argv;
  // A relative program path names a file from here, not from the program's directory.
  if (argv[0].find('/') != std::string::npos && argv[0][0] != '/')
    argv[0] = std::filesystem::absolute(argv[0]).string();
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
  if (vt_) vterm_free(vt_);
  Hangup();
  close(slave_);
}

void Terminal::Send(std::string_view bytes) {
  if (master_ < 0) throw std::runtime_error("the terminal has been hung up");
  std::size_t done = 0;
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
    if (waitMs > 0) poll(nullptr, 0, waitMs);
    return false;
  }
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return false;
  bool any = false;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    std::string bytes = SplitDecModes(pending_, buffer, static_cast<std::size_t>(n));
    vterm_input_write(vt_, bytes.data(), bytes.size());
    any = true;
  }
  if (any) vterm_screen_flush_damage(screen_);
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
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  return WaitUntil([&] { return Text(row, col, length) == text; },
                   "\"" + std::string(text) + "\" at row " + std::to_string(row) + ", column " +
                       std::to_string(col),
                   timeout);
}

testing::AssertionResult Terminal::WaitForTextGone(std::string_view text, Ms timeout) {
  return WaitUntil([&] { return !Shows(text); }, "\"" + std::string(text) + "\" to disappear",
                   timeout);
}

namespace {

// A cell of a libvterm screen (1-based row and column within its size).
ScreenCell CellOf(VTermScreen* screen, int row, int col) {
  ScreenCell out;
  VTermScreenCell cell;
  VTermPos pos = {row - 1, col - 1};
  if (!vterm_screen_get_cell(screen, pos, &cell)) return out;
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.text.clear();
  host::AppendUtf8(out.text, out.ch);
  // Combining characters follow the first; an empty cell has none.
  for (int i = 1; cell.chars[0] != 0 && i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    host::AppendUtf8(out.text, static_cast<char32_t>(cell.chars[i]));
  auto index = [](const VTermColor& colour, bool isDefault) {
    return isDefault || !VTERM_COLOR_IS_INDEXED(&colour) ? -1 : colour.indexed.idx;
  };
  out.fg = index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  out.bg = index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  out.bold = cell.attrs.bold;
  out.blink = cell.attrs.blink;
  out.reverse = cell.attrs.reverse;
  out.underline = cell.attrs.underline != 0;
  return out;
}

VTermPos CursorOf(VTerm* vt) {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos;
}

}  // namespace

ScreenCell Terminal::Cell(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return ScreenCell{};
  return CellOf(screen_, row, col);
}

Emulator::Emulator(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &VTermHooks::EmulatorProp;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() {
  vterm_free(vt_);
}

void Emulator::Feed(std::string_view bytes) {
  const std::string split = SplitDecModes(pending_, bytes.data(), bytes.size());
  vterm_input_write(vt_, split.data(), split.size());
  vterm_screen_flush_damage(screen_);
}

void Emulator::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

ScreenCell Emulator::Cell(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return ScreenCell{};
  return CellOf(screen_, row, col);
}

std::string Emulator::ScreenText(int row) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) out += Cell(row, c).text;
  return out;
}

int Emulator::CursorRow() const {
  return CursorOf(vt_).row + 1;
}

int Emulator::CursorCol() const {
  return CursorOf(vt_).col + 1;
}

std::string Terminal::Text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= cols_; ++c) out += Cell(row, c).text;
  return out;
}

std::string Terminal::ScreenText(int row) const {
  return Text(row, 1, cols_);
}

bool Terminal::Shows(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r)
    if (ScreenText(r).find(text) != std::string::npos) return true;
  return false;
}

std::string Terminal::Dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d|", r);
    out += number + ScreenText(r) + "|\n";
  }
  return out;
}

int Terminal::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Terminal::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

void Terminal::Resize(int rows, int cols) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  while (ReadOnce(0)) {
  }
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::Hangup() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void Terminal::Kill(int signal) {
  if (!Exited()) kill(pid_, signal);
}

bool Terminal::Exited() {
  if (exit_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ExitStatus e;
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  exit_ = e;
  return true;
}

std::optional<ExitStatus> Terminal::WaitForExit(Ms timeout) {
  auto deadline = Clock::now() + timeout;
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
  if (!cursorVisible_) wrong += " cursor hidden";
  if (altScreen_) wrong += " alternate screen still shown";
  if (wrong.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal not restored:" << wrong;
}

}  // namespace e2e
