/*
 * Keeps the text screen as one linear array of cells, row after row, and does the cursor movement,
 * wrapping and scrolling in memory. Print writes runs of cells and leaves row changes to NewLine,
 * which calls ScrollUp at the bottom of the print window. WriteAttr and FillRect address the
 * screen directly, regardless of cursor and window. Changes to cells raise version_.
 */
#include "host/terminal/display.h"

#include <algorithm>

namespace host {

Display::Display() {
  cells_.fill(Cell{});
}

// Positions off the screen are moved to the nearest edge, so the result stays within 0 to 1999:
// row 25, column 80 gives 24 * 80 + 79.
static int Index(int row, int col) {
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kCols);
  return (row - 1) * kCols + (col - 1);
}

const Cell* Display::RowCells(int row) const {
  return cells_.data() + Index(row, 1);
}

const Cell& Display::At(int row, int col) const {
  return cells_[Index(row, col)];
}
// The version rises on access, before the caller has written anything, so reading through a
// non-const display counts as a change too.
Cell& Display::At(int row, int col) {
  ++version_;
  return cells_[Index(row, col)];
}

std::string Display::RowText(int row) const {
  return Text(row, 1, kCols);
}

std::string Display::Text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= kCols; ++c) out += static_cast<char>(At(row, c).ch);
  return out;
}

Cell Display::MakeCell(unsigned char ch, Ink fg, Colour bg) {
  Cell cell;
  cell.ch = ch;
  cell.blink = fg.blink;
  cell.fg = fg.colour;
  cell.bg = bg;
  return cell;
}

Cell Display::FromAttribute(unsigned char ch, Attribute attribute) {
  Cell cell;
  cell.ch = ch;
  cell.fg = attribute.fg;
  cell.bg = ColourNumber(static_cast<int>(attribute.bg) & 7);  // the byte has three bits of it
  cell.blink = attribute.blink;
  return cell;
}

void Display::Locate(int row, int col) {
  if (row > 0) row_ = std::clamp(row, 1, kRows);
  if (col > 0) col_ = std::clamp(col, 1, kCols);
  wrapped_ = false;
  ++version_;
}

void Display::SetPrintWindow(int top, int bottom) {
  windowTop_ = std::clamp(top, 1, kRows);
  windowBottom_ = std::clamp(bottom, windowTop_, kRows);
}

void Display::Clear() {
  FillRect(windowTop_, 1, windowBottom_, kCols, fg_, bg_);
  row_ = windowTop_;
  col_ = 1;
  wrapped_ = false;
}

void Display::NewLine() {
  col_ = 1;
  wrapped_ = false;
  if (row_ >= windowBottom_) {
    // A cursor placed below the window only returns to column 1; neither the window nor the row
    // moves.
    if (row_ == windowBottom_) ScrollUp(windowTop_, windowBottom_);
    return;
  }
  ++row_;
}

void Display::Print(std::string_view text, bool newline) {
  const bool empty = text.empty();
  // What fits on the cursor's row is written as one run; reaching the last column moves the
  // cursor to the next row (scrolling at the window's bottom), as a character at a time would.
  Cell written = MakeCell(' ', fg_, bg_);
  while (!text.empty()) {
    // The column stays within 1 to 80, so a run has at least one character and the loop advances.
    // Five characters from column 78 go out as a run of 3, then a run of 2 on the next row,
    // leaving the cursor in column 3.
    const auto run = std::min<std::size_t>(text.size(), static_cast<std::size_t>(kCols - col_ + 1));
    Cell* cell = cells_.data() + Index(row_, col_);
    for (std::size_t i = 0; i < run; ++i) {
      written.ch = static_cast<unsigned char>(text[i]);
      cell[i] = written;
    }
    ++version_;
    text.remove_prefix(run);
    if (col_ + static_cast<int>(run) <= kCols) {
      col_ += static_cast<int>(run);
      wrapped_ = false;
    } else {
      NewLine();
      wrapped_ = true;
    }
  }
  if (newline) {
    // Text that ended exactly in column 80 has already moved to the next row, and a second move
    // would leave a blank line. Empty text with newline moves regardless of an earlier wrap.
    if (!wrapped_ || empty) NewLine();
    wrapped_ = false;
  }
}

void Display::WriteAttr(std::string_view text, int row, int col, Attribute attribute) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  int index = (row - 1) * kCols + (col - 1);
  for (char c : text) {
    if (index >= kRows * kCols) break;
    cells_[index++] = FromAttribute(static_cast<unsigned char>(c), attribute);
  }
  ++version_;
}

void Display::FillRect(int top, int left, int bottom, int right, Ink fg, Colour bg) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  left = std::clamp(left, 1, kCols);
  right = std::clamp(right, 1, kCols);
  const Cell blank = MakeCell(' ', fg, bg);
  for (int r = top; r <= bottom; ++r)
    std::fill_n(cells_.begin() + Index(r, left), right - left + 1, blank);
  ++version_;
}

void Display::ScrollUp(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  // Rows are whole runs of cells: the rows below the top move up in one copy.
  auto row = [&](int r) { return cells_.begin() + static_cast<std::ptrdiff_t>(r - 1) * kCols; };
  // With bottom at 25 the source ends at the array's end, and with a single row it is empty. The
  // ranges overlap, which a forward copy allows because the target starts before the source.
  std::copy(row(top + 1), row(bottom + 1), row(top));
  std::fill(row(bottom), row(bottom + 1), MakeCell(' ', fg_, bg_));
  ++version_;
}

}  // namespace host
