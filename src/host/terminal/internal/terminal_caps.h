// What the painter needs to know of a terminal, read from its terminfo description: the
// control sequences for moving, erasing, scrolling, colours and the cursor, and how the
// terminal erases and wraps.
#pragma once

#include <array>
#include <string>

#include "host/terminal/internal/terminal_frame.h"

namespace host {

struct TerminalCaps {
  // Sequences with parameters, as terminfo holds them (instantiated with tiparm).
  std::string cup, csr, ech, cuf, ich;
  // Sequences without; an empty one is missing.
  std::string clear, el, ind, ich1, cr = "\r", sgr0, bold, blink, rev, civis, cnorm, cvvis;
  // Colour sequences by colour number, made once.
  std::array<std::string, 16> setaf, setab;
  ColourKind colours = ColourKind::None;
  // Erasing and scrolling fill with the current background colour (else with the default).
  bool bce = false;
  // Writing the last column wraps (am), and the wrap waits for the next character (xenl).
  bool am = true, xenl = false;

  std::string Cup(int row, int col) const;  // from 0
  std::string Csr(int top, int bottom) const;
  std::string Ech(int n) const;
  std::string Cuf(int n) const;
  std::string Ich(int n) const;
};

// A string capability of the terminal curses has set up, without its padding ("$<5>": a delay
// that only terminals on slow serial lines need, which a terminal would show as text); "" when
// the description has none.
std::string TerminalString(const char* name);

// The capabilities of the terminal curses has set up. Without `colour` (NO_COLOR) the
// colours are left out.
TerminalCaps CurrentTerminalCaps(bool colour);

// The capabilities of a terminal type from the terminfo database, for tests; throws
// std::runtime_error for an unknown type. The terminal curses has set up stays current.
TerminalCaps TerminalCapsOf(const std::string& term, bool colour = true);

}  // namespace host
