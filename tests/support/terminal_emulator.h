// A terminal emulator (libvterm) fed bytes, its screen read back cell by cell: for tests of
// what the terminal layer writes, with no program and no pseudo-terminal, and under the
// end-to-end harness, which feeds it what a program writes to its pseudo-terminal.
//
//   testing_support::TerminalEmulator emulator(25, 80);
//   emulator.Feed("\x1b[2;3Hx");
//   EXPECT_EQ(emulator.Cell(2, 3).text, "x");
//
// Rows and columns are 1-based, as on the programs' screens; text is UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace testing_support {

// One cell of the terminal.
struct ScreenCell {
  char32_t ch = U' ';
  std::string text = " ";  // ch as UTF-8
  int fg = -1, bg = -1;    // palette index (0-255) as the program set it; -1 the default
  bool bold = false, blink = false, reverse = false, underline = false;
  // The PC colour number (0-15) of an ANSI palette index (0-15): 1 red -> 4, 4 blue -> 1,
  // 3 yellow -> 6 (brown), 6 cyan -> 3, ...; -1 for the default and for indexes above 15.
  static int PcColour(int paletteIndex);
  int PcFg() const { return PcColour(fg); }
  int PcBg() const { return PcColour(bg); }
};

class TerminalEmulator {
 public:
  // What the terminal does towards the other side; either may be left empty.
  struct Hooks {
    std::function<void(std::string_view)> answer;  // its answers to queries (cursor position...)
    std::function<void()> bell;
  };

  TerminalEmulator(int rows, int cols, Hooks hooks = {});
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Bytes as a program writes them; a control sequence cut off at the end is completed by the
  // next call.
  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // A cell outside the screen is a default blank.
  ScreenCell Cell(int row, int col) const;
  std::string Text(int row, int col, int length) const;
  std::string ScreenText(int row) const;  // the whole row, trailing blanks kept
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }          // the full-screen page is shown
  bool AltScreenUsed() const { return altScreenUsed_; }  // it was at some time

 private:
  friend struct VTermHooks;
  int rows_, cols_;
  Hooks hooks_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string pending_;  // the start of a control sequence cut off at the end of a feed
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool altScreenUsed_ = false;
};

}  // namespace testing_support
