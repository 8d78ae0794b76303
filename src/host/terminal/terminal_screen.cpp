#include "host/terminal/terminal_screen.h"

#include <curses.h>
#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "host/terminal/internal/terminal_caps.h"
#include "host/terminal/internal/terminal_painter.h"
#include "host/terminal/internal/terminal_restore.h"
#include "host/text/cp437.h"

namespace host {

namespace {

TerminalConsole* g_started = nullptr;  // the console that has the terminal, for atexit

void StopAtExit() {
  if (g_started) g_started->Stop();
}

// Curses draws Unicode only in a UTF-8 locale; a "C" environment still gets one.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// Milliseconds from now to just past the wall clock's next full second.
int MillisecondsToNextSecond() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int>(1000 - now.tv_nsec / 1000000) + 1;
}

// Whether standard input has hung up or is at its end.
bool InputGone() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Writes all of `bytes` to standard output; a terminal that has gone away takes nothing more
// (the next read ends the program).
void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

}  // namespace

struct TerminalConsole::Curses {
  SCREEN* screen = nullptr;
  std::unique_ptr<TerminalPainter> painter;
  Frame frame;         // what the terminal is to show, rebuilt at each change
  std::string output;  // the bytes of one change
  // Bracketed-paste mode on and off, where the terminal has it: pasted text then comes marked,
  // so that its tabs and line ends are refused instead of acting as keys.
  std::string pasteOn, pasteOff;

  // Draws the frame: the change goes to the terminal in one write.
  void Paint() {
    painter->Paint(frame, output);
    WriteAll(output);
    output.clear();
  }
  // Plain attributes and the normal cursor, for whoever has the terminal next.
  void Release() {
    painter->Release(output);
    output += pasteOff;
    WriteAll(output);
    output.clear();
  }
};

TerminalConsole::TerminalConsole(const Display& display, const Settings& settings)
    : display_(display), settings_(settings) {}

TerminalConsole::~TerminalConsole() {
  Stop();
  if (g_started == this) g_started = nullptr;
}

void TerminalConsole::Start() {
  if (curses_) return;
  if (g_started && g_started != this) throw std::runtime_error("the terminal is in use");
  UseUtf8Locale();
  std::fflush(stdout);
  int tty = isatty(STDIN_FILENO) ? STDIN_FILENO : STDOUT_FILENO;
  terminal_restore::Arm(tty);
  auto curses = std::make_unique<Curses>();
  curses->screen = newterm(nullptr, stdout, stdin);
  if (curses->screen == nullptr) {
    terminal_restore::Disarm();
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type \"") + (term ? term : "") +
                             "\"");
  }
  set_term(curses->screen);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  DefineFallbackKeys();
  // Curses finishes taking over the terminal with its first update; after it, it never draws
  // again (nothing is written into its windows), and the painter draws.
  refresh();

  const char* noColour = std::getenv("NO_COLOR");
  curses->painter =
      std::make_unique<TerminalPainter>(CurrentTerminalCaps(!(noColour && *noColour)));

  curses->pasteOn = TerminalString("BE");
  curses->pasteOff = TerminalString("BD");
  WriteAll(curses->pasteOn);
  terminal_restore::SetLeaveSequence(TerminalString("sgr0") + TerminalString("cnorm") +
                                     TerminalString("rmkx") + curses->pasteOff +
                                     TerminalString("rmcup"));
  terminal_restore::SetActive(true);

  curses_ = std::move(curses);
  static const bool atExit = std::atexit(StopAtExit) == 0;
  (void)atExit;
  everStarted_ = true;
  g_started = this;
  suspended_ = false;
  redrawAll_ = true;
}

void TerminalConsole::Stop() {
  if (curses_) {
    terminal_restore::SetActive(false);
    if (!suspended_) {
      curses_->Release();
      endwin();
    }
    delscreen(curses_->screen);
    curses_.reset();
    terminal_restore::Disarm();
    suspended_ = false;
    if (g_started == this) g_started = nullptr;
  }
  std::string out;
  for (const std::string& line : exitLines_) out += Cp437ToUtf8(line) + "\n";
  exitLines_.clear();
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void TerminalConsole::PrintOnExit(std::string line) {
  exitLines_.push_back(std::move(line));
}

void TerminalConsole::Present(const Display& display) {
  Start();
  if (suspended_) return;
  bool resized = LINES != lastLines_ || COLS != lastCols_;
  if (!redrawAll_ && !resized && &display == lastDisplay_ && display.Version() == lastVersion_)
    return;
  TerminalPainter& painter = *curses_->painter;
  if (redrawAll_ || resized) painter.Forget();
  redrawAll_ = false;
  lastDisplay_ = &display;
  lastVersion_ = display.Version();
  lastLines_ = LINES;
  lastCols_ = COLS;
  if (LINES < kRows || COLS < kCols) {
    BuildNotice(LINES, COLS, curses_->frame);
  } else {
    BuildFrame(display, LINES, COLS, painter.Caps().colours, curses_->frame);
  }
  curses_->Paint();
}

void TerminalConsole::Beep() {
  Start();
  if (!suspended_) beep();
}

void TerminalConsole::AnimationStep(const Display& display) {
  Present(display);
  if (settings_.animationMs > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(settings_.animationMs));
}

void TerminalConsole::Suspend() {
  if (!curses_ || suspended_) return;
  terminal_restore::SetActive(false);
  curses_->Release();
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalConsole::Resume() {
  if (!curses_ || !suspended_) return;
  reset_prog_mode();
  suspended_ = false;
  terminal_restore::SetActive(true);
  // The size may have changed while the child had the terminal.
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS))
    resizeterm(size.ws_row, size.ws_col);
  // Curses takes the terminal back with an update of its own; the painter then draws it all.
  refresh();
  WriteAll(curses_->pasteOn);
  redrawAll_ = true;
  Present(display_);
}

void TerminalConsole::EndProgram(int status) {
  Stop();
  std::exit(status);
}

void TerminalConsole::HandleEvents(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& event : events) {
    switch (event.kind) {
      case KeyEvent::Kind::Key:
        keys_.push_back(event.key);
        break;
      case KeyEvent::Kind::Interrupt:
        if (interruptAsKey_) {
          keys_.push_back(kCtrlC);
          break;
        }
        EndProgram(130);
      case KeyEvent::Kind::Resize:
        // Curses has resized its windows and would redraw them at the next read: it does so
        // now, and the painter draws over it.
        refresh();
        redrawAll_ = true;
        Present(display_);
        break;
    }
  }
}

std::string TerminalConsole::ReadKey() {
  return ReadKeyBy(-1);
}

std::string TerminalConsole::ReadKeyOrTick() {
  return ReadKeyBy(NowMs() + MillisecondsToNextSecond());
}

std::string TerminalConsole::ReadKeyWithin(int seconds) {
  if (seconds <= 0) return PollKey();
  return ReadKeyBy(NowMs() + MillisecondsToNextSecond() + (seconds - 1) * 1000LL);
}

std::string TerminalConsole::PollKey() {
  return ReadKeyBy(NowMs());
}

std::string TerminalConsole::ReadKeyBy(long long deadline) {
  Present(display_);
  if (keys_.empty() && !suspended_) {
    for (;;) {
      const int escDelay = std::max(1, get_escdelay());
      // A half-read escape sequence is always given its time to complete, even by a poll.
      const int wait = decoder_.Pending() ? escDelay
                       : deadline < 0     ? -1
                                          : static_cast<int>(std::max(0LL, deadline - NowMs()));
      wtimeout(stdscr, wait);
      wint_t value = 0;
      const long long before = NowMs();
      int status = wget_wch(stdscr, &value);
      // A read that fails at once, again and again, has lost its terminal (hung up while
      // SIGHUP was ignored): end instead of spinning.
      const bool early = wait < 0 || (wait >= 20 && NowMs() - before < wait / 2);
      earlyFailures_ = status == ERR && early ? earlyFailures_ + 1 : 0;
      if (earlyFailures_ >= 3 && InputGone()) EndProgram(129);
      HandleEvents(decoder_.Feed(status, static_cast<unsigned>(value)));
      // Keys typed while the notice hides the screen would act unseen: they are dropped, with
      // the beep of a key that is not taken.
      if ((LINES < kRows || COLS < kCols) && !keys_.empty()) {
        keys_.clear();
        if (settings_.beep) beep();
      }
      if (!keys_.empty()) break;
      if (status == ERR && !decoder_.Pending() && deadline >= 0 && NowMs() >= deadline) break;
    }
  }
  if (keys_.empty()) return "";
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalConsole::WriteAsLines(const Display& display) {
  int last = 0;
  for (int r = 1; r <= kRows; ++r)
    if (display.RowText(r).find_first_not_of(' ') != std::string::npos) last = r;
  std::string out;
  for (int r = 1; r <= last; ++r) {
    std::string row = display.RowText(r);
    row.erase(row.find_last_not_of(' ') + 1);
    out += Cp437ToUtf8(row) + "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace host
