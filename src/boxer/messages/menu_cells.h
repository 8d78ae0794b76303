// The framed menus of the message screens: a double-line frame with its title, and
// single-line key cells three rows high.
#pragma once

#include <string_view>

#include "host/host.h"

namespace boxer {

// Where a menu's frame stands (from column 20) and its title.
struct MenuFrame {
  int top = 0, right = 0, bottom = 0;
  int titleRow = 0, titleCol = 0;
  std::string_view title;
};

// Draws the frame in bright cyan on black and its title in reverse video, then sets white on
// black for what the menu draws inside it.
void DrawMenuFrame(host::Host& host, const MenuFrame& frame);

// A key cell whose top edge is on row `top` from column `col`, the key name inside it and the
// label two columns after its right edge, in the current colours.
void DrawKeyCell(host::Host& host, int top, int col, std::string_view key, std::string_view label);

}  // namespace boxer
