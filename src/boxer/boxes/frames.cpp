/*
 * Draws a box of code page 437 line characters: the top edge, then both sides row by row, then the
 * bottom edge, with the cursor placed before each piece.
 */
#include "boxer/boxes/frames.h"

#include <string>

namespace boxer {

void DrawFrame(host::Host& host, int top, int left, int bottom, int right, bool doubleLine,
               bool clearInside) {
  auto& d = host.display;
  const char horizontal = doubleLine ? '\xCD' : '\xC4';
  const char vertical = doubleLine ? '\xBA' : '\xB3';
  // Fills the columns strictly between the sides: left 10 and right 31 give 20. right must be
  // greater than left, or the negative count becomes an enormous string length.
  const std::string inner(right - left - 1, horizontal);
  d.Locate(top, left);
  d.Print((doubleLine ? "\xC9" : "\xDA") + inner + (doubleLine ? "\xBB" : "\xBF"));
  for (int row = top + 1; row < bottom; ++row) {
    d.Locate(row, left);
    d.Print(std::string(1, vertical));
    if (clearInside) d.Print(std::string(right - left - 1, ' '));
    d.Locate(row, right);
    d.Print(std::string(1, vertical));
  }
  d.Locate(bottom, left);
  d.Print((doubleLine ? "\xC8" : "\xC0") + inner + (doubleLine ? "\xBC" : "\xD9"));
}

}  // namespace boxer
