// What the terminal is to show, cell by cell in the terminal's own colours: the 80x25 display
// centred in the terminal with the margin in the border colour, or, in a terminal too small
// for it, a notice that asks for a larger one. The painter (terminal_painter.h) turns the
// difference between two frames into terminal output.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "host/terminal/display.h"

namespace host {

// How the terminal shows colours: 16 of its own, 8 (bright foregrounds in bold), or none
// (NO_COLOR or a terminal without colour: a background shows as reverse, bright as bold).
enum class ColourKind { None, Eight, Sixteen };

// The terminal's colour number (ANSI order) of each PC colour 0-7: black, blue, green, cyan,
// red, magenta, brown, grey. The swap of blue with red and cyan with brown is its own
// inverse: the same table gives the PC number of an ANSI colour.
inline constexpr std::array<std::int8_t, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

struct TermStyle {
  std::int8_t fg = -1, bg = -1;  // terminal colour numbers 0-15; -1 the terminal's default
  bool bold = false, blink = false, reverse = false;
  bool operator==(const TermStyle&) const = default;
  bool Plain() const { return !bold && !blink && !reverse; }
};

struct TermCell {
  char32_t ch = U' ';
  TermStyle style;
  // The bytes a cell would otherwise leave as padding, always zero: two rows of cells that
  // are equal are then equal byte for byte, which the painter compares at every change.
  std::uint8_t zero[3] = {};
  bool operator==(const TermCell&) const = default;
};
static_assert(std::has_unique_object_representations_v<TermCell>);

struct Frame {
  int lines = 0, cols = 0;
  std::vector<TermCell> cells;       // row after row, lines x cols
  int cursorRow = 0, cursorCol = 0;  // from 0, in the terminal
  bool cursorVisible = false;
  // The display cells the frame was last built from, and the colours it was built in (empty
  // when it was not built from a display): a row of the display that is the same again is not
  // built again (the margin, in the border colour, is filled every time).
  std::vector<Cell> built;
  ColourKind builtColours = ColourKind::None;

  const TermCell* Row(int row) const { return cells.data() + row * cols; }
};

// The terminal style of PC colours fg and bg (0-15) with blink.
TermStyle StyleOf(int fg, int bg, bool blink, ColourKind colours);

// The display centred in a terminal of lines x cols (at least 25 x 80), the margin blank in
// the border colour. Reuses the frame's storage.
void BuildFrame(const Display& display, int lines, int cols, ColourKind colours, Frame& frame);

// The notice for a terminal smaller than 80x25, in the terminal's default colours.
void BuildNotice(int lines, int cols, Frame& frame);

}  // namespace host
