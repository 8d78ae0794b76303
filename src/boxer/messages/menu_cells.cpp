/*
 * Draws the frame and key cells of the message menus through the kit's box, text and key cap
 * routines. DrawMenuFrame leaves its own colours set, so a menu that wants other colours for its
 * cells sets them between the two calls.
 */
#include "boxer/messages/menu_cells.h"

#include "kit/screen.h"

namespace boxer {

void DrawMenuFrame(host::Host& host, const MenuFrame& frame) {
  kit::BoxRequest box{.left = 20,
                      .top = frame.top,
                      .right = frame.right,
                      .bottom = frame.bottom,
                      .fg = kit::kLightCyan,
                      .bg = kit::kBlack,
                      .style = 2,
                      .shadow = false,
                      .grow = false};
  kit::DrawBox(host, box, kit::Program::Boxer);
  kit::PrintAt(host, frame.titleRow, frame.titleCol, frame.title, kit::kBlack, kit::kWhite);
  host.display.SetColour(kit::kBrightWhite, kit::kBlack);
}

void DrawKeyCell(host::Host& host, int top, int col, std::string_view key, std::string_view label) {
  kit::DrawKeyCap(host, top + 1, col, key, label, 2);
}

}  // namespace boxer
