/*
 * Asks whether to connect at once or at a set time, and marks the hand-off record with "AUTO" for
 * both. F2 hands over to WPOST directly, F9 goes on to ScheduledConnection, and F10 returns to the
 * main menu.
 */
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

// The frame covers columns 17 to 62: two border characters and 46 - 2 = 44 between them.
constexpr int kLeft = 17, kWidth = 46;

void DrawNowOrLater(WirepostState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.Clear();
  d.ShowCursor(false);
  d.SetColour(kit::LightCyan, kit::Black);
  std::string side = "\xBA" + std::string(kWidth - 2, ' ') + "\xBA";
  kit::PrintAt(host, 6, kLeft, "\xC9" + kit::DoubleRule(kWidth - 2) + "\xBB", kit::LightCyan,
               kit::Black);
  for (int row = 7; row <= 12; ++row)
    kit::PrintAt(host, row, kLeft, side, kit::LightCyan, kit::Black);
  kit::PrintAt(host, 13, kLeft, "\xC8" + kit::DoubleRule(kWidth - 2) + "\xBC", kit::LightCyan,
               kit::Black);
  kit::DrawKeyCap(host, 8, 19, "F1", "Help");
  kit::DrawKeyCap(host, 8, 36, "F2", "Now");
  kit::DrawKeyCap(host, 11, 19, "F9", "Later");
  kit::DrawKeyCap(host, 11, 36, "F10", "Return to Main Menu");
  // Printed after the frame because it overwrites part of the top border on row 6.
  kit::PrintAt(host, 6, 19, "ESTABLISH CONNECTION NOW OR LATER", kit::Black, kit::White);
  d.SetColour(kit::BrightWhite, kit::Black);
}

}  // namespace

Screen NowOrLater(WirepostState& state) {
  DrawNowOrLater(state);
  for (;;) {
    std::string key = state.host.ReadKey();
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(1):
        Help(state, "14");
        return Screen::NowOrLater;
      case kit::ScanOfF(2):
        state.record.callerMode = "AUTO";
        // Does not return, so control cannot run on into the F9 case.
        HandOverToWpost(state);
      case kit::ScanOfF(9):
        state.record.callerMode = "AUTO";
        return Screen::ScheduledConnection;
      case kit::ScanOfF(10):
        state.record.entryAction = "ON";
        return Screen::MainMenu;
      default:
        // Other keys are ignored silently and the screen stays as drawn.
        break;
    }
  }
}

}  // namespace wirepost
