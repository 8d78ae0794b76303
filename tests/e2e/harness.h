// End-to-end test harness: runs a program in a pseudo-terminal and reads its screen back
// through libvterm, as a user at an xterm would see it.
//
//   e2e::Options options;
//   options.argv = {e2e::Binary("wirepost"), "C:\\MAIL"};
//   options.env["WIREPOST_DRIVE_C"] = drive;
//   e2e::Terminal term(options);
//   ASSERT_TRUE(term.WaitForText("MAIN MENU"));
//   term.Send(e2e::keys::F(10));
//   auto status = term.WaitForExit();
//   ASSERT_TRUE(status && status->code == 0);
//   EXPECT_TRUE(term.Restored());
//
// Rows and columns are 1-based, as on the programs' screens. Text is UTF-8: a CP437 string
// of the programs converts with host::Cp437ToUtf8. Every wait has a time-out (10 s unless
// given) only so that a broken program fails the test instead of hanging it; waits return a
// gtest AssertionResult whose failure message holds the screen. A screen arrives in pieces,
// often over several updates (a title, then a list, then a prompt), so that text seen on one
// row says nothing of the others: check what a screen shows with a wait for it
// (WaitForTextAtCell, WaitForText, WaitUntil), not with Shows, Text or Cell right after waiting
// for something else.
//
// The program gets this process's environment without LINES, COLUMNS, NO_COLOR, ESCDELAY and
// WIREPOST_CHAIN (they would override the set-up), with TERM and LANG from the options and
// then `env` on top.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_emulator.h"

namespace e2e {

using Ms = std::chrono::milliseconds;
inline constexpr Ms kTimeout{10000};

// The path of a built program: $WIREPOST_BIN/name (WIREPOST_BIN is set by CTest).
std::string Binary(const std::string& name);

struct Options {
  std::vector<std::string> argv;           // argv[0]: the program's path, or a name on PATH
  std::map<std::string, std::string> env;  // set over the environment, last
  std::vector<std::string> unsetEnv;       // removed from it
  bool clearEnv = false;                   // start from an empty environment instead of ours
  std::string cwd;                         // working directory; empty: this process's
  int rows = 25, cols = 80;
  // TERM unless env names one; LANG likewise, so that the program can show UTF-8.
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
};

// Bytes an xterm sends for the suite's keys.
namespace keys {
std::string F(int n);  // F1..F10: \EOP..\EOS, \E[15~, \E[17~..\E[21~
inline const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D";
inline const std::string kPgDn = "\x1b[6~", kDel = "\x1b[3~", kAltS = "\x1bs";
// Keys most screens do not use; the reader pages with Home, End and PgUp.
inline const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kPgUp = "\x1b[5~", kIns = "\x1b[2~";
inline const std::string kF11 = "\x1b[23~", kF12 = "\x1b[24~", kShiftTab = "\x1b[Z";
inline const std::string kEnter = "\r", kTab = "\t", kEsc = "\x1b", kSpace = " ";
inline const std::string kBackspace = "\x7f";  // what xterm sends; ^H is "\b"
inline const std::string kCtrlC = "\x03";
}  // namespace keys

// One cell of the terminal (the screen is read through the test support's emulator).
using testing_support::ScreenCell;

struct ExitStatus {
  int code = -1;   // the exit status when the program exited
  int signal = 0;  // the signal that ended it, else 0
};

class Terminal {
 public:
  // Starts the program; throws std::runtime_error when the pseudo-terminal cannot be made.
  // A program that cannot be executed ends with status 127 and prints why.
  explicit Terminal(const Options& options);
  // Kills the program (SIGKILL) when it still runs.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Typing.
  void Send(std::string_view bytes);

  // Reads what the program wrote for up to `duration`: lets time pass with the screen kept up
  // to date. Waits below do this themselves.
  void Pump(Ms duration);
  // Waits until the condition holds; `what` names it in the failure message.
  testing::AssertionResult WaitUntil(const std::function<bool()>& condition,
                                     const std::string& what, Ms timeout = kTimeout);
  // Waits until the text shows anywhere on the screen, or on one row (row > 0).
  testing::AssertionResult WaitForText(std::string_view text, Ms timeout = kTimeout);
  testing::AssertionResult WaitForTextAt(int row, std::string_view text, Ms timeout = kTimeout);
  // Waits until the text shows at exactly (row, col).
  testing::AssertionResult WaitForTextAtCell(int row, int col, std::string_view text,
                                             Ms timeout = kTimeout);
  // Waits until the text no longer shows anywhere.
  testing::AssertionResult WaitForTextGone(std::string_view text, Ms timeout = kTimeout);

  // The screen as it is now.
  int Rows() const { return screen_.Rows(); }
  int Cols() const { return screen_.Cols(); }
  ScreenCell Cell(int row, int col) const { return screen_.Cell(row, col); }
  std::string ScreenText(int row) const { return screen_.ScreenText(row); }  // trailing blanks kept
  std::string Text(int row, int col, int length) const { return screen_.Text(row, col, length); }
  bool Shows(std::string_view text) const;  // anywhere on the screen
  std::string Dump() const;                 // every row, numbered, for failure messages
  int CursorRow() const { return screen_.CursorRow(); }
  int CursorCol() const { return screen_.CursorCol(); }
  bool CursorVisible() const { return screen_.CursorVisible(); }
  bool AltScreen() const { return screen_.AltScreen(); }  // the program's full-screen page is shown
  bool AltScreenUsed() const { return screen_.AltScreenUsed(); }  // it was at some time
  int Bells() const { return bells_; }

  // Changes the terminal's size; the kernel tells the program with SIGWINCH.
  void Resize(int rows, int cols);

  // The program.
  pid_t Pid() const { return pid_; }
  void Kill(int signal);
  // Hangs the terminal up, as when its window is closed: the screen is no longer read and
  // nothing more can be sent.
  void Hangup();
  // Whether the program has ended (reaps it when it has).
  bool Exited();
  // Waits for the end of the program; nothing on time-out. The output it wrote last is read.
  std::optional<ExitStatus> WaitForExit(Ms timeout = kTimeout);

  // The tty modes now (the harness keeps the terminal open, so they can be read after the
  // program ended) and as they were before the program started.
  struct termios Modes() const;
  const struct termios& ModesAtStart() const { return startModes_; }
  // After the program ended: the terminal is as it was before, that is the tty modes the
  // program changes (canonical input, echo, signals, CR/NL translation, output processing)
  // are back, the cursor is visible and the normal screen is shown.
  testing::AssertionResult Restored() const;

 private:
  // Reads what is there, waiting up to waitMs for it; whether anything came.
  bool ReadOnce(int waitMs);
  void Answer(std::string_view bytes);

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  testing_support::TerminalEmulator screen_;
  struct termios startModes_ {};
  int bells_ = 0;
};

}  // namespace e2e
