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
    d.SetColour(15, 0);
  } else {
    d.SetBackground(kit::kBlue);
  }
  d.SetBorder(kit::kBlack);
  d.Clear();
  kit::BoxRequest box{
      .left = 10, .top = 5, .right = 71, .bottom = 19, .fg = kit::kWhite, .shadow = true};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  d.Locate(2, 35);
  d.SetColour(kit::kYellow);
  d.Print("PC-WIREPOST");
  d.SetColour(15, 0);
  d.ShowCursor(false);
  for (const MenuEntry& e : kEntries)
    kit::DrawKeyCap(host, e.middleRow, e.col, "F" + std::to_string(e.key), e.label);
}

Screen Chain(WirepostState& state, const char* program, Location location) {
  AtLocation(location, [&] { kit::ChainTo(state.host, state.record, program); });
  return Screen::End;  // ChainTo returns only by failing
}

Screen DosShell(WirepostState& state) {
  state.host.display.Clear();
  AtLocation(Location::ShellCommand, [&] { state.host.programs.ShellCommand({}); });
  return Screen::MainMenuSignedOn;
}

Screen ExitQuestion(WirepostState& state) {
  kit::PrintAt(state.host, 25, 16, "Are you sure you want to exit to DOS ?   (Yes/No)  ", 15, 0);
  std::string key = kit::WaitForKey(state.host);
  if (kit::IsChar(key, 'Y') || kit::IsChar(key, 'y')) {
    state.host.display.SetColour(15, 0);
    state.host.display.Clear();
    throw kit::EndProgram{0};
  }
  return Screen::MainMenu;
}

}  // namespace

void Help(WirepostState& state, const char* key) {
  AtLocation(Location::ShowHelp, [&] {
    kit::ShowHelp(state.host, kit::Program::Wirepost, state.record.SystemPath, key);
  });
  state.host.display.Clear();
}

Screen MainMenu(WirepostState& state) {
  DrawMainMenu(state);
  for (;;) {
    std::string key = state.host.ReadKey();
    // Every program started from here finds the user signed on, with no calling mode.
    state.record.CallerMode.clear();
    state.record.EntryAction = "ON";
    if (key.empty()) continue;
    switch (kit::ScanCode(key)) {
      case kit::kScanF1:
        Help(state, "1");
        return Screen::MainMenu;
      case kit::kScanF1 + 1:
        return Screen::ConnectMenu;
      case kit::kScanF1 + 2:
        return Screen::OtherLaunch;
      case kit::kScanF1 + 3:
        state.record.CallerMode.clear();
        return Chain(state, "COMPOSE", Location::ChainCompose);
      case kit::kScanF1 + 4:
        return Chain(state, "BOXER", Location::ChainBoxer);
      case kit::kScanF1 + 5:
        return Screen::LogMenu;
      case kit::kScanF1 + 6:
        return Chain(state, "EDITOR", Location::ChainEditor);
      case kit::kScanF1 + 7:
        return Screen::UtilityLaunch;
      case kit::kScanF1 + 8:
        return Screen::ConfigLaunch;
      case kit::kScanF10:
        return ExitQuestion(state);
      case kit::kScanAltS:
        return DosShell(state);
      default:
        state.host.Beep();
    }
  }
}

}  // namespace wirepost
