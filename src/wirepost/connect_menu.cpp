/*
 * Draws the box of connection choices and turns one function key into the next step. The choice
 * travels in state.record.entryAction: the three automatic ones set it and go on to the NowOrLater
 * screen, while the interactive one starts WPOST straight from here. Keys without a case leave the
 * loop waiting.
 */
#include <string>

#include "kit/keys.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

void DrawConnectMenu(WirepostState& state) {
  auto& host = state.host;
  bool mono = state.Monochrome();
  kit::Colour fg = mono ? kit::BrightWhite : kit::Black, bg = mono ? kit::Black : kit::Cyan;
  kit::BoxRequest box{
      .left = 4, .top = 3, .right = 56, .bottom = 12, .fg = fg, .bg = bg, .grow = true};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  kit::PrintAt(host, 2, 5, " CONNECT TO WIREPOST ", kit::Black, kit::White);
  host.display.SetColour(fg, bg);
  kit::DrawKeyCap(host, 4, 5, "F1", "Help");
  kit::DrawKeyCap(host, 4, 32, "F2", "Interactive Session");
  kit::DrawKeyCap(host, 7, 5, "F3", "Auto Send");
  kit::DrawKeyCap(host, 7, 32, "F4", "Auto Receive");
  kit::DrawKeyCap(host, 10, 5, "F5", "Auto Send & Receive");
  kit::DrawKeyCap(host, 10, 32, "F10", "Return to Main Menu");
  // Without this, later output would keep the box's own colours.
  host.display.SetColour(kit::BrightWhite, kit::Black);
}

// WPOST gets no box or message of the filing program's.
void ClearFilingValues(kit::HandoffRecord& record) {
  record.boxName.clear();
  record.messageNumber.clear();
  record.commentsFlag.clear();
  record.outFileName.clear();
  record.spare10.clear();
  record.spare11.clear();
  record.messageCount.clear();
}

}  // namespace

Screen ConnectMenu(WirepostState& state) {
  DrawConnectMenu(state);
  for (;;) {
    std::string key = state.host.ReadKey();
    // This runs for every key read, before the key is looked at, so the fields are emptied even
    // when the user only asks for help or goes back.
    ClearFilingValues(state.record);
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(1):
        Help(state, "2");
        // Naming this same screen makes the dispatcher call it again, which draws the menu anew
        // after the help.
        return Screen::ConnectMenu;
      case kit::ScanOfF(2):
        state.record.callerMode.clear();
        state.record.entryAction = "ON";
        // Control must not come back from this call: the case has no return, and would run on into
        // F3's and set AUTO1.
        HandOverToWpost(state);
      case kit::ScanOfF(3):
        state.record.entryAction = "AUTO1";
        return Screen::NowOrLater;
      case kit::ScanOfF(4):
        state.record.entryAction = "AUTO2";
        return Screen::NowOrLater;
      case kit::ScanOfF(5):
        state.record.entryAction = "AUTO3";
        return Screen::NowOrLater;
      case kit::ScanOfF(10):
        return Screen::MainMenu;
      default:
        break;  // no beep here
    }
  }
}

}  // namespace wirepost
