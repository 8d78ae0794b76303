/*
 * Draws the frame of a one-line entry screen and runs its field. The two functions share no state:
 * the caller draws the frame first, adds what belongs inside, and then calls EditEntry with a
 * position of its own choosing.
 */
#include "outside/common/entry_screen.h"

#include "kit/fields.h"
#include "kit/program.h"
#include "kit/screen.h"

namespace outside {

void DrawEntryFrame(host::Host& host, const EntryFrame& frame) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  kit::PrintAt(host, 1, frame.titleCol, frame.title, kit::BrightWhite, kit::Black);
  kit::BoxRequest box{.left = frame.left,
                      .top = frame.top,
                      .right = frame.right,
                      .bottom = frame.bottom,
                      .fg = kit::LightCyan,
                      .bg = kit::Black,
                      .style = 2,
                      .shadow = false,
                      .grow = false};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  // The heading needs a row above the frame, so `top` has to be 2 or more.
  kit::PrintAt(host, frame.top - 1, frame.left + 2, frame.heading, kit::Black, kit::White);
}

bool EditEntry(host::Host& host, int row, int col, int width, std::string& text) {
  kit::FieldExit exit;
  do {
    host.display.SetColour(kit::Black, kit::White);
    exit = kit::EditField(host, kit::Program::Wirepost, row, col, width, false, text);
    // Leaves before the blanks are trimmed, so after a cancel the caller should not use `text` as
    // an entry.
    if (exit == kit::FieldExit::F10) return false;
  } while (exit != kit::FieldExit::Next && exit != kit::FieldExit::F2);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return true;
}

}  // namespace outside
