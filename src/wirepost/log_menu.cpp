/*
 * Draws the log box and sends each function key to the show, print or purge function with the log
 * it is for. Those functions choose the screen that follows, and their result is passed on
 * unchanged. The loop itself goes round only for an empty read or a key without a case.
 */
#include <string>

#include "kit/keys.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/logs.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

void DrawLogMenu(WirepostState& state) {
  auto& host = state.host;
  kit::BoxRequest box{
      .left = 20, .top = 3, .right = 72, .bottom = 17, .fg = kit::Yellow, .grow = true};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  kit::PrintAt(host, 2, 21, " ACTIVITY & STATUS LOG ", kit::Black, kit::White);
  host.display.SetColour(kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 4, 21, "F1", "Help");
  kit::DrawKeyCap(host, 7, 21, "F3", "Display Activity Log");
  kit::DrawKeyCap(host, 7, 48, "F4", "Display Status Log");
  kit::DrawKeyCap(host, 10, 21, "F5", "Print Activity Log");
  kit::DrawKeyCap(host, 10, 48, "F6", "Print Status Log");
  kit::DrawKeyCap(host, 13, 21, "F7", "Purge Activity Log");
  kit::DrawKeyCap(host, 13, 48, "F8", "Purge Status Log");
  kit::DrawKeyCap(host, 16, 48, "F10", "Return to Main Menu");
  // The key caps were drawn in light cyan; what is printed next starts from bright white on black.
  host.display.SetColour(kit::BrightWhite, kit::Black);
}

}  // namespace

Screen LogMenu(WirepostState& state) {
  DrawLogMenu(state);
  for (;;) {
    std::string key = state.host.ReadKey();
    // An empty read is dropped here, so it is neither decoded as a key nor answered with the beep
    // below.
    if (key.empty()) continue;
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(1):
        Help(state, "11");
        // Coming back through the dispatcher draws the box again, which the help needs after it.
        return Screen::LogMenu;
      case kit::ScanOfF(3):
        return ShowLog(state, Log::Activity);
      case kit::ScanOfF(4):
        return ShowLog(state, Log::Status);
      case kit::ScanOfF(5):
        return PrintLog(state, Log::Activity);
      case kit::ScanOfF(6):
        return PrintLog(state, Log::Status);
      case kit::ScanOfF(7):
        return PurgeLog(state, Log::Activity);
      case kit::ScanOfF(8):
        return PurgeLog(state, Log::Status);
      case kit::ScanOfF(10):
        return Screen::MainMenu;
      default:
        // The menu is not redrawn; the loop just reads the next key.
        state.host.Beep();
    }
  }
}

}  // namespace wirepost
