/*
 * Draws the home screen and maps its function keys to boxes and box actions. The three fixed boxes
 * are opened by storing their file name in the hand-off record and going on to the box action
 * menu, which works on whatever name it finds there. Choosing another box, creating one and
 * purging one are left to their own routines, whose returned screen is passed on. Unused keys keep
 * the loop waiting without a redraw.
 */
#include "boxer/boxes/box_management.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/frames.h"
#include "boxer/error_handler.h"
#include "kit/help.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {
namespace {

void DrawBoxMenu(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  const bool mono = state.Monochrome();
  const kit::Colour background = mono ? kit::Black : kit::Red;
  d.SetColour(kit::LightCyan, kit::Black);
  d.Clear();
  d.SetBorder(kit::Black);
  d.ShowCursor(false);
  d.SetColour(kit::LightCyan, background);
  d.SetBorder(background);
  d.Clear();
  // Coming home also ends a scan's print setting, so it cannot carry over into the next box
  // opened.
  state.scan.printingOn = false;

  kit::BoxRequest window{
      .left = 11, .top = 6, .right = 69, .bottom = 17, .fg = kit::LightCyan, .shadow = true};
  kit::DrawBox(host, window, kit::Program::Boxer);
  kit::PrintAt(host, 5, 12, "Electronic Filing System", mono ? kit::BrightWhite : kit::Black,
               mono ? kit::Black : kit::White);

  d.SetColour(kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 7, 12, "F1", "Help", 2);
  // The label is left empty because the name is printed separately inside a frame: the frame
  // covers rows 6 to 8 and columns 47 to 67, and the name sits on row 7 from column 54.
  kit::DrawKeyCap(host, 7, 41, "F2", "");
  DrawFrame(host, 6, 47, 8, 67, false);
  kit::PrintAt(host, 7, 54, "IN BOX", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 10, 12, "F3", "");
  DrawFrame(host, 9, 19, 11, 36, false);
  kit::PrintAt(host, 10, 24, "OUT BOX", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 10, 41, "F4", "");
  DrawFrame(host, 9, 47, 11, 67, false);
  kit::PrintAt(host, 10, 53, "SENT BOX", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 13, 12, "F5", "");
  DrawFrame(host, 12, 19, 14, 36, false);
  kit::PrintAt(host, 13, 23, "OTHER BOXES", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 13, 41, "F6", "");
  kit::PrintAt(host, 13, 48, "Create a", kit::LightCyan, kit::Black);
  DrawFrame(host, 12, 57, 14, 63, false);
  kit::PrintAt(host, 13, 59, "BOX", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 16, 12, "F9", "");
  kit::PrintAt(host, 16, 20, "Purge a", kit::LightCyan, kit::Black);
  DrawFrame(host, 15, 28, 17, 34, false);
  kit::PrintAt(host, 16, 30, "BOX", kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 16, 41, "F10", "");
  kit::PrintAt(host, 16, 48, "Return to Main Menu", kit::LightCyan, kit::Black);
  d.SetColour(kit::BrightWhite, kit::Black);
}

// The name must be in the record before the screen changes, since the box's title, its scan
// pattern and its message paths are all built from it.
Screen ChooseBox(BoxerState& state, const char* boxName) {
  state.record.boxName = boxName;
  return Screen::BoxActionMenu;
}

}  // namespace

Screen BoxMenu(BoxerState& state) {
  auto& host = state.host;
  DrawBoxMenu(state);
  for (;;) {
    const std::string key = host.ReadKey();
    switch (kit::FunctionKeyNumber(key)) {
      case 1:
        AtLocation(Location::ShowHelp,
                   [&] { kit::ShowHelp(host, kit::Program::Boxer, state.record.systemPath, "6"); });
        host.display.Clear();
        // Help replaced the picture and the screen is now clear, so the menu is returned as the
        // next screen to have it drawn again.
        return Screen::BoxMenu;
      case 2:
        return ChooseBox(state, "IN.BOX");
      case 3:
        return ChooseBox(state, "OUT.BOX");
      case 4:
        return ChooseBox(state, "SENT.BOX");
      case 5:
        return OtherBoxes(state);
      case 6:
        return CreateBox(state);
      case 9:
        // Takes away the menu's border colour, which is red unless the display is monochrome,
        // before the purge screen takes over.
        host.display.SetBorder(kit::Black);
        return PurgeBox(state);
      case 10:
        return Screen::ReturnToMain;
      default:
        break;  // every other key is ignored
    }
  }
}

}  // namespace boxer
