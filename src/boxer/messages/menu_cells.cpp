#include "boxer/messages/menu_cells.h"

#include "kit/screen.h"

namespace boxer {

void DrawKeyCell(host::Host& host, int top, int col, std::string_view key, std::string_view label) {
  kit::DrawKeyCap(host, top + 1, col, key, label, 2);
}

}  // namespace boxer
