// The framed menus of the message screens: single-line key cells three rows high.
#pragma once

#include <string_view>

#include "host/host.h"

namespace boxer {

// A key cell whose top edge is on row `top` from column `col`, the key name inside it and the
// label two columns after its right edge, in the current colours.
void DrawKeyCell(host::Host& host, int top, int col, std::string_view key, std::string_view label);

}  // namespace boxer
