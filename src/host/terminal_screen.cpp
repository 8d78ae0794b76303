#include "host/terminal_screen.h"

#include <curses.h>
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

#include "host/cp437.h"
#include "host/internal/terminal_restore.h"

namespace host {

namespace {

// Curses colour of each PC colour 0-7: black, blue, green, cyan, red, magenta, brown, grey.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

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

// A capability string of the terminal description, or "" when it has none.
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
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

}  // namespace

struct TerminalConsole::Curses {
  SCREEN* screen = nullptr;
  bool colour = false;             // false: NO_COLOR or a terminal without colour
  bool sixteen = false;            // the terminal has the bright colours 8-15 of its own
  std::array<short, 256> pairs{};  // curses fg * 16 + bg -> pair number; 0 = not made yet
  short nextPair = 1;

  // The pair for curses colours fg and bg (0-15), made on first use.
  short Pair(int fg, int bg) {
    short& pair = pairs[fg * 16 + bg];
    if (pair == 0 && nextPair < COLOR_PAIRS && nextPair < 32767) {
      if (init_pair(nextPair, static_cast<short>(fg), static_cast<short>(bg)) == OK)
        pair = nextPair++;
    }
    return pair;
  }

  // Attributes and colour pair that show PC colours fg (0-15), bg (0-15) and blink.
  void Style(int fg, int bg, bool blink, attr_t& attrs, short& pair) {
    attrs = blink ? A_BLINK : A_NORMAL;
    pair = 0;
    if (!colour) {
      if (bg != 0) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
      return;
    }
    int cfg = kCursesColour[fg & 7];
    int cbg = kCursesColour[bg & 7];
    if (fg >= 8) {
      if (sixteen) {
        cfg += 8;
      } else {
        attrs |= A_BOLD;
      }
    }
    if (bg >= 8 && sixteen) cbg += 8;
    pair = Pair(cfg, cbg);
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

  const char* noColour = std::getenv("NO_COLOR");
  curses->colour = has_colors() && !(noColour && *noColour);
  if (curses->colour) {
    start_color();
    curses->colour = COLOR_PAIRS > 1;
    curses->sixteen = COLORS >= 16;
  }

  terminal_restore::SetLeaveSequence(Capability("sgr0") + Capability("cnorm") + Capability("rmkx") +
                                     Capability("rmcup"));
  terminal_restore::SetActive(true);

  curses_ = std::move(curses);
  static const bool atExit = std::atexit(StopAtExit) == 0;
  (void)atExit;
  everStarted_ = true;
  g_started = this;
  suspended_ = false;
  redrawAll_ = true;
  cursorState_ = -1;
}

void TerminalConsole::Stop() {
  if (curses_) {
    terminal_restore::SetActive(false);
    if (!suspended_) endwin();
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
  if (redrawAll_ || resized) clearok(curscr, TRUE);
  redrawAll_ = false;
  lastDisplay_ = &display;
  lastVersion_ = display.Version();
  lastLines_ = LINES;
  lastCols_ = COLS;
  if (LINES < kRows || COLS < kCols) {
    DrawNotice();
  } else {
    Draw(display);
  }
  refresh();
}

void TerminalConsole::Draw(const Display& display) {
  const int top = (LINES - kRows) / 2, left = (COLS - kCols) / 2;
  attr_t attrs;
  short pair;
  cchar_t cell;
  wchar_t text[2] = {L' ', L'\0'};

  // The margin around a centred screen shows the border colour.
  if (LINES > kRows || COLS > kCols) {
    int border = display.Border() & 15;
    curses_->Style(7, border, false, attrs, pair);
    if (!curses_->colour) attrs = A_NORMAL;
    setcchar(&cell, text, attrs, pair, nullptr);
    for (int y = 0; y < LINES; ++y)
      for (int x = 0; x < COLS; ++x)
        if (y < top || y >= top + kRows || x < left || x >= left + kCols) mvadd_wch(y, x, &cell);
  }

  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& source = display.At(r, c);
      curses_->Style(source.fg, source.bg, source.blink, attrs, pair);
      text[0] = static_cast<wchar_t>(Cp437ToUnicode(source.ch));
      setcchar(&cell, text, attrs, pair, nullptr);
      // The terminal's last cell reports ERR (the cursor cannot move past it) but is drawn.
      mvadd_wch(top + r - 1, left + c - 1, &cell);
    }
  }

  ShowCursor(display.CursorVisible());
  move(top + display.CursorRow() - 1, left + display.CursorCol() - 1);
}

void TerminalConsole::DrawNotice() {
  erase();
  const std::array<std::string, 3> lines = {
      "Please make this terminal larger:",
      "the screen needs at least 80 columns and 25 rows",
      "(it has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows).",
  };
  int y = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (const std::string& line : lines) {
    if (y >= LINES) break;
    int x = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
    mvaddnstr(y++, x, line.c_str(), COLS - x);
  }
  ShowCursor(false);
}

void TerminalConsole::ShowCursor(bool visible) {
  if (!visible) {
    if (cursorState_ != 0) curs_set(0);
    cursorState_ = 0;
    return;
  }
  if (cursorState_ >= 1) return;
  // Typing fields want the very visible cursor (2). Where that only changes the cursor's
  // shape (screen and tmux), a hidden cursor would stay hidden: the normal cursor is shown
  // first, and kept where there is no very visible one.
  curs_set(1);
  cursorState_ = curs_set(2) == ERR ? 1 : 2;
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
  redrawAll_ = true;
  cursorState_ = -1;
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
        redrawAll_ = true;
        Present(display_);
        break;
    }
  }
}

std::string TerminalConsole::ReadKey() {
  return ReadKeyBy(NowMs() + MillisecondsToNextSecond());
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
      const int wait =
          decoder_.Pending() ? escDelay : static_cast<int>(std::max(0LL, deadline - NowMs()));
      wtimeout(stdscr, wait);
      wint_t value = 0;
      const long long before = NowMs();
      int status = wget_wch(stdscr, &value);
      // A read that fails at once, again and again, has lost its terminal (hung up while
      // SIGHUP was ignored): end instead of spinning.
      earlyFailures_ =
          status == ERR && wait >= 20 && NowMs() - before < wait / 2 ? earlyFailures_ + 1 : 0;
      if (earlyFailures_ >= 3 && InputGone()) EndProgram(129);
      HandleEvents(decoder_.Feed(status, static_cast<unsigned>(value)));
      // Keys typed while the notice hides the screen would act unseen: they are dropped, with
      // the beep of a key that is not taken.
      if ((LINES < kRows || COLS < kCols) && !keys_.empty()) {
        keys_.clear();
        if (settings_.beep) beep();
      }
      if (!keys_.empty()) break;
      if (status == ERR && !decoder_.Pending() && NowMs() >= deadline) break;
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
