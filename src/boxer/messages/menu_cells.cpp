#include "boxer/messages/menu_cells.h"

#include "kit/screen.h"

namespace boxer {

void DrawMenuFrame(host::Host& host, const MenuFrame& frame) {
  kit::BoxRequest box{.left = 20,
                      .top = frame.top,
                      .right = frame.right,
                      .bottom = frame.bottom,
                      .fg = kit::LightCyan,
                      .bg = kit::Black,
                      .style = 2,
                      .shadow = false,
                      .grow = false};
  kit::DrawBox(host, box, kit::Program::Boxer);
  kit::PrintAt(host, frame.titleRow, frame.titleCol, frame.title, kit::Black, kit::White);
  host.display.SetColour(kit::BrightWhite, kit::Black);
}

void DrawKeyCell(host::Host& host, int top, int col, std::string_view key, std::string_view label) {
  kit::DrawKeyCap(host, top + 1, col, key, label, 2);
}

}  // namespace boxer
