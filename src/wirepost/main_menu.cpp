/*
 * Draws the main menu and turns a key press into the next step. Plain menu choices return the
 * Screen to go on with, while F4, F5 and F7 chain to another program through the hand-off record
 * in state, which MainMenu sets before it looks at the key. Help, the DOS shell and the exit
 * question spoil the drawn menu, so they end the call and name a menu screen to enter next instead
 * of going on in the loop.
 */
#include <string>

#include "kit/handoff.h"
#include "kit/help.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/error_handler.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

struct MenuEntry {
  int key;
  int middleRow;
  int col;
  const char* label;
};

// Used for drawing only: the switch in MainMenu decides what a key does, so a changed entry needs
// its case changed too. Rows step by 3 from 6 to 18, inside the box drawn from row 5 to row 19.
constexpr MenuEntry kEntries[] = {
    {1, 6, 12, "Help"},
    {2, 6, 44, "Connect to Wirepost"},
    {3, 9, 12, "Connect to Other System"},
    {4, 9, 44, "Compose a Message"},
    {5, 12, 12, "Electronic Filing System"},
    {6, 12, 44, "Activity & Status Log"},
    {7, 15, 12, "Word Processor"},
    {8, 15, 44, "Disk Utilities"},
    {9, 18, 12, "Configuration"},
    {10, 18, 44, "Exit to DOS"},
};

void DrawMainMenu(WirepostState& state) {
  auto& host = state.host;
  auto& d = host.display;
  if (state.Monochrome()) {
    d.SetColour(kit::BrightWhite, kit::Black);
  } else {
    d.SetBackground(kit::Blue);
  }
  d.SetBorder(kit::Black);
  d.Clear();
  kit::BoxRequest box{
      .left = 10, .top = 5, .right = 71, .bottom = 19, .fg = kit::White, .shadow = true};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  d.Locate(2, 35);
  d.SetColour(kit::Yellow);
  d.Print("PC-WIREPOST");
  d.SetColour(kit::BrightWhite, kit::Black);
  d.ShowCursor(false);
  for (const MenuEntry& e : kEntries)
    kit::DrawKeyCap(host, e.middleRow, e.col, "F" + std::to_string(e.key), e.label);
}

// Each caller passes its own Location, so that a failed chain can be told apart from the others.
Screen Chain(WirepostState& state, const char* program, Location location) {
  AtLocation(location, [&] { kit::ChainTo(state.host, state.record, program); });
  return Screen::End;  // ChainTo returns only by failing
}

Screen DosShell(WirepostState& state) {
  state.host.display.Clear();
  AtLocation(Location::ShellCommand, [&] { state.host.programs.ShellCommand({}); });
  return Screen::MainMenuSignedOn;
}

// Any key other than Y or y counts as No; going back to MainMenu draws the menu afresh, which
// takes the question off row 25.
Screen ExitQuestion(WirepostState& state) {
  kit::PrintAt(state.host, 25, 16, "Are you sure you want to exit to DOS ?   (Yes/No)  ",
               kit::BrightWhite, kit::Black);
  std::string key = kit::WaitForKey(state.host);
  if (kit::IsChar(key, 'Y') || kit::IsChar(key, 'y')) {
    state.host.display.SetColour(kit::BrightWhite, kit::Black);
    state.host.display.Clear();
    // Leaves by exception rather than by a Screen value, so nothing after the call in MainMenu
    // runs.
    throw kit::EndProgram{0};
  }
  return Screen::MainMenu;
}

}  // namespace

// The screen is blank on return, so a caller has to draw its own again; MainMenu and NowOrLater do
// so by returning their own Screen value.
void Help(WirepostState& state, const char* key) {
  AtLocation(Location::ShowHelp, [&] {
    kit::ShowHelp(state.host, kit::Program::Wirepost, state.record.systemPath, key);
  });
  state.host.display.Clear();
}

Screen MainMenu(WirepostState& state) {
  DrawMainMenu(state);
  for (;;) {
    std::string key = state.host.ReadKey();
    // Every program started from here finds the user signed on, with no calling mode.
    state.record.callerMode.clear();
    state.record.entryAction = "ON";
    // An empty read is no wrong key: it is passed over without the beep of the default case.
    if (key.empty()) continue;
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(1):
        Help(state, "1");
        return Screen::MainMenu;
      case kit::ScanOfF(2):
        return Screen::ConnectMenu;
      case kit::ScanOfF(3):
        return Screen::OtherLaunch;
      case kit::ScanOfF(4):
        state.record.callerMode.clear();
        return Chain(state, "COMPOSE", Location::ChainCompose);
      case kit::ScanOfF(5):
        return Chain(state, "BOXER", Location::ChainBoxer);
      case kit::ScanOfF(6):
        return Screen::LogMenu;
      case kit::ScanOfF(7):
        return Chain(state, "EDITOR", Location::ChainEditor);
      case kit::ScanOfF(8):
        return Screen::UtilityLaunch;
      case kit::ScanOfF(9):
        return Screen::ConfigLaunch;
      case kit::ScanOfF(10):
        return ExitQuestion(state);
      case kit::kScanAltS:
        return DosShell(state);
      default:
        // The menu is still intact here, so the loop just reads the next key without drawing
        // again.
        state.host.Beep();
    }
  }
}

}  // namespace wirepost
