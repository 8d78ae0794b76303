// The terminal backend of the screen and the keyboard, on ncursesw.
//
// The terminal is taken over lazily: the first Present, ReadKey, Beep or AnimationStep
// switches it to full-screen mode. A program that ends before that (one that prints
// "ILLEGAL ACCESS" and stops) never leaves the normal screen; WriteAsLines then shows what it
// printed, as plain lines. Stop (also run by the destructor and at exit) gives the terminal
// back; a signal or a crash gives it back through terminal_restore.
//
// Drawing: the 80x25 cells are shown through their Unicode glyphs in the PC colours, centred
// in a larger terminal with the margin in the border colour. A terminal smaller than 80x25
// shows a notice instead until it is enlarged; keys typed meanwhile are dropped with a beep.
// Curses reads the keys and keeps the terminal's modes; the screen itself is drawn by a
// TerminalPainter, which sends only what changed, each change in one write.
// Only one TerminalConsole may be started at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/terminal/console.h"
#include "host/terminal/display.h"
#include "host/terminal/internal/key_decoder.h"

namespace host {

class TerminalConsole : public Screen, public Keyboard {
 public:
  // `display` is the one ReadKey shows before it waits; the settings give the animation pause.
  TerminalConsole(const Display& display, const Settings& settings);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Draws the display when it changed since the last drawing (or the terminal's size did).
  void Present(const Display& display) override;
  void Beep() override;
  void AnimationStep(const Display& display) override;
  // Hands the terminal to a child program (normal screen, the modes the shell had) and back
  // (full redraw, size checked again).
  void Suspend() override;
  void Resume() override;
  // Printed, as UTF-8 lines, when Stop gives the terminal back.
  void PrintOnExit(std::string line) override;
  // Shows the display, then waits for a key, as long as it takes. Ctrl-C gives the terminal
  // back and ends the program with status 130 (or is the key kCtrlC, when the program asked
  // for it); a terminal that has gone away ends it with status 129.
  std::string ReadKey() override;
  // As ReadKey, but waits only until the wall clock's next second: "" when no key came.
  std::string ReadKeyOrTick() override;
  // As ReadKey, but waits only until the wall clock's seconds have changed `seconds` times:
  // one read with that deadline, so the wait wakes the program once, at its end.
  std::string ReadKeyWithin(int seconds) override;
  // As ReadKey, but returns at once when no key is waiting.
  std::string PollKey() override;
  void InterruptAsKey(bool asKey) override { interruptAsKey_ = asKey; }

  // Switches the terminal to full-screen mode; nothing when it already is. Throws
  // std::runtime_error when the terminal cannot be used (unknown TERM).
  void Start();
  // Gives the terminal back to the shell, then prints the lines kept for then; a later
  // Present starts it again.
  void Stop();
  // Whether the terminal was ever taken over.
  bool EverStarted() const { return everStarted_; }

  // Writes the rows of the display from the first through the last that is not blank, as
  // UTF-8 lines without trailing blanks, to standard output: how a program's printing shows
  // when it ended before it took over the terminal.
  static void WriteAsLines(const Display& display);

 private:
  struct Curses;  // the curses screen and the painter
  void HandleEvents(const std::vector<KeyEvent>& events);
  // Waits for a key until the deadline (milliseconds of the realtime clock; negative: none).
  std::string ReadKeyBy(long long deadline);
  // Gives the terminal back and ends the process with the status.
  [[noreturn]] void EndProgram(int status);

  const Display& display_;
  const Settings& settings_;
  std::unique_ptr<Curses> curses_;
  KeyDecoder decoder_{CursesKeyName};
  std::deque<std::string> keys_;  // decoded keys not yet returned
  std::vector<std::string> exitLines_;
  bool everStarted_ = false;
  bool suspended_ = false;
  bool interruptAsKey_ = false;
  bool redrawAll_ = true;
  const Display* lastDisplay_ = nullptr;
  std::uint64_t lastVersion_ = 0;
  int lastLines_ = -1, lastCols_ = -1;
  int earlyFailures_ = 0;  // reads in a row that failed without waiting
};

}  // namespace host
