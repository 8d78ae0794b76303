/*
 * Turns the display's PC cells into a terminal-sized frame of characters and styles, centred in a
 * margin. BuildFrame keeps a copy of the source cells in the frame, so that later calls convert
 * only the rows that differ from it. BuildNotice fills the same frame with a request for a larger
 * terminal and drops that copy, so the next BuildFrame converts every row.
 */
#include "host/terminal/internal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "host/text/cp437.h"

namespace host {

// Rows of display cells are compared byte for byte.
static_assert(std::has_unique_object_representations_v<Cell>);

namespace {

void Resize(Frame& frame, int lines, int cols) {
  frame.lines = lines;
  frame.cols = cols;
  frame.cells.assign(static_cast<size_t>(lines) * cols, TermCell{});
}

}  // namespace

TermStyle StyleOf(int fg, int bg, bool blink, ColourKind colours) {
  TermStyle style;
  style.blink = blink;
  if (colours == ColourKind::None) {
    // Without colours, any background but 0 becomes reverse video and the bright foregrounds 8 to
    // 15 become bold.
    style.reverse = bg != 0;
    style.bold = fg >= 8;
    return style;
  }
  const bool sixteen = colours == ColourKind::Sixteen;
  // The low three bits choose the colour and 8 is the brightness: foreground 12 takes entry 4,
  // then adds 8 with sixteen colours or bold with eight.
  style.fg = kAnsiColour[fg & 7];
  style.bg = kAnsiColour[bg & 7];
  if (fg >= 8) {
    if (sixteen) {
      style.fg = static_cast<std::int8_t>(style.fg + 8);
    } else {
      style.bold = true;
    }
  }
  // With eight colours a bright background falls back to its dark counterpart, so 9 looks like 1.
  if (bg >= 8 && sixteen) style.bg = static_cast<std::int8_t>(style.bg + 8);
  return style;
}

namespace {

// The style of every PC fg (0-15), bg (0-15) and blink for each colour kind, made once:
// building a frame looks up 2,000 of them.
const TermStyle& StyleFor(const Cell& cell, ColourKind colours) {
  using Table = std::array<TermStyle, 512>;
  // Blink takes bit 0, the background bits 1 to 4 and the foreground bits 5 to 8, so 15, 15 and
  // blinking give 480 + 30 + 1 = 511, the last entry.
  static const std::array<Table, 3> tables = [] {
    std::array<Table, 3> made;
    for (ColourKind kind : {ColourKind::None, ColourKind::Eight, ColourKind::Sixteen})
      for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg)
          for (int blink = 0; blink < 2; ++blink)
            made[static_cast<size_t>(kind)][fg << 5 | bg << 1 | blink] =
                StyleOf(fg, bg, blink != 0, kind);
    return made;
  }();
  return tables[static_cast<size_t>(colours)][static_cast<int>(cell.fg) << 5 |
                                              static_cast<int>(cell.bg) << 1 |
                                              (cell.blink ? 1 : 0)];
}

}  // namespace

void BuildFrame(const Display& display, int lines, int cols, ColourKind colours, Frame& frame) {
  constexpr size_t kCells = static_cast<size_t>(kRows) * kCols;
  // Must be worked out before the size and colour kind are overwritten below; a change in either
  // makes the kept cells useless for skipping rows.
  const bool rebuilt = frame.lines == lines && frame.cols == cols && frame.built.size() == kCells &&
                       frame.builtColours == colours;
  if (frame.lines != lines || frame.cols != cols) Resize(frame, lines, cols);
  frame.built.resize(kCells);
  frame.builtColours = colours;
  // Needs at least kRows lines and kCols columns, or the offsets turn negative. On 30 lines by 100
  // columns top is 2 and left is 10, with the odd spare line below.
  const int top = (lines - kRows) / 2, left = (cols - kCols) / 2;

  // The margin shows the border colour; without colours it is plain.
  TermCell margin;
  margin.style = colours == ColourKind::None
                     ? TermStyle{}
                     : StyleOf(7, static_cast<int>(display.Border()), false, colours);
  for (int y = 0; y < lines; ++y) {
    TermCell* row = frame.cells.data() + static_cast<size_t>(y) * cols;
    if (y < top || y >= top + kRows) {
      std::fill(row, row + cols, margin);
      continue;
    }
    std::fill(row, row + left, margin);
    std::fill(row + left + kCols, row + cols, margin);
    const Cell* source = display.RowCells(y - top + 1);
    Cell* before = frame.built.data() + static_cast<size_t>(y - top) * kCols;
    if (rebuilt && std::memcmp(source, before, sizeof(Cell) * kCols) == 0) continue;
    std::copy(source, source + kCols, before);
    for (int c = 0; c < kCols; ++c) {
      TermCell& cell = row[left + c];
      cell.ch = Cp437ToUnicode(source[c].ch);
      cell.style = StyleFor(source[c], colours);
    }
  }
  frame.cursorVisible = display.CursorVisible();
  // The display counts its cursor from 1, the frame from 0.
  frame.cursorRow = top + display.CursorRow() - 1;
  frame.cursorCol = left + display.CursorCol() - 1;
}

void BuildNotice(int lines, int cols, Frame& frame) {
  Resize(frame, lines, cols);
  frame.built.clear();
  const std::array<std::string, 3> text = {
      "Please make this terminal larger:",
      "the screen needs at least 80 columns and 25 rows",
      "(it has " + std::to_string(cols) + " columns and " + std::to_string(lines) + " rows).",
  };
  // On 20 lines the three texts start at row 8; on fewer than three they start at row 0 and the
  // rest is cut off.
  int y = std::max(0, (lines - static_cast<int>(text.size())) / 2);
  for (const std::string& line : text) {
    if (y >= lines) break;
    const int x = std::max(0, (cols - static_cast<int>(line.size())) / 2);
    for (int i = 0; i < static_cast<int>(line.size()) && x + i < cols; ++i)
      frame.cells[static_cast<size_t>(y) * cols + x + i].ch = static_cast<unsigned char>(line[i]);
    ++y;
  }
  frame.cursorVisible = false;
  // Still a valid cell, since the painter moves a cursor it cannot hide to this position.
  frame.cursorRow = frame.cursorCol = 0;
}

}  // namespace host
