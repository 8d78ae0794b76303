// The 80x25 text display of the PC, held in memory: cells of (CP437 byte, colours), the
// cursor, the current colours, the border colour and a print window. Pure memory; a screen
// backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/terminal/colour.h"

namespace host {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  unsigned char ch = ' ';
  Colour fg = Colour::White;
  Colour bg = Colour::Black;  // bright only where a request asked for a bright background
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class Display {
 public:
  Display();

  // Cells are addressed 1-based: row 1..25, column 1..80.
  const Cell& At(int row, int col) const;
  Cell& At(int row, int col);
  // The 80 cells of a row, column 1 first.
  const Cell* RowCells(int row) const;
  // The characters of a row, or of part of one, as CP437 bytes.
  std::string RowText(int row) const;
  std::string Text(int row, int col, int length) const;

  // Current colours for printing and clearing; a bright background shows as one.
  void SetColour(Ink fg, Colour bg) {
    fg_ = fg;
    bg_ = bg;
  }
  void SetColour(Ink fg) { fg_ = fg; }  // the background stays
  void SetBackground(Colour bg) { bg_ = bg; }
  Ink Foreground() const { return fg_; }
  Colour Background() const { return bg_; }

  void Locate(int row, int col = -1);  // a non-positive value leaves it unchanged
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  void ShowCursor(bool visible) {
    cursorVisible_ = visible;
    ++version_;
  }
  bool CursorVisible() const { return cursorVisible_; }

  void SetBorder(Colour colour) {
    border_ = colour;
    ++version_;
  }
  Colour Border() const { return border_; }

  // Printing and clearing keep to the print window (rows top..bottom, default 1..25).
  void SetPrintWindow(int top, int bottom);

  // Fills the print window with blanks in the current colours; cursor to its first row.
  void Clear();
  // Prints at the cursor in the current colours. A character written in column 80 moves the
  // cursor to column 1 of the next row; leaving the window's last row scrolls the window up.
  // With newline the cursor then goes to the start of the next row (once, even after a wrap).
  void Print(std::string_view text, bool newline = false);
  void NewLine();

  // Writes characters with the colours of one PC attribute byte from (row, col) on, running on
  // linearly into the next row past column 80 and stopping at the end of the screen. The cursor
  // stays.
  void WriteAttr(std::string_view text, int row, int col, Attribute attribute);
  // Blanks a rectangle with the given colours. The cursor stays.
  void FillRect(int top, int left, int bottom, int right, Ink fg, Colour bg);
  // Scrolls rows top..bottom up one row; the new last row is blank in the current colours.
  void ScrollUp(int top, int bottom);

  // One full screen of cells for saving and restoring a rectangle.
  std::array<Cell, kRows * kCols>& SaveBuffer() { return save_; }

  // Grows with every change, so a backend knows when to redraw.
  std::uint64_t Version() const { return version_; }

  static Cell MakeCell(unsigned char ch, Ink fg, Colour bg);
  static Cell FromAttribute(unsigned char ch, Attribute attribute);

 private:
  std::array<Cell, kRows * kCols> cells_{};
  std::array<Cell, kRows * kCols> save_{};
  Ink fg_ = Colour::White;
  Colour bg_ = Colour::Black;
  int row_ = 1, col_ = 1;
  bool cursorVisible_ = false;
  bool wrapped_ = false;  // the last character printed wrapped the cursor to a new row
  Colour border_ = Colour::Black;
  int windowTop_ = 1, windowBottom_ = kRows;
  std::uint64_t version_ = 0;
};

}  // namespace host
