/*
 * Draws the menu of the box named in the hand-off record and turns a function key into the next
 * screen. The picture is drawn once per entry, and a loop then reads keys until one of them has an
 * action. Some actions name the next screen themselves, while others call a routine and pass on
 * the screen it returns. The print flag is shared with the scan routines, so it must be set before
 * they are called.
 */
#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/messages.h"
#include "kit/help.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "mailstore/display_name.h"

namespace boxer {
namespace {

void DrawBoxActionMenu(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  const bool mono = state.Monochrome();
  const kit::Colour background = mono ? kit::Black : kit::Red;
  d.SetBackground(background);
  d.SetBorder(background);
  d.Clear();
  d.ShowCursor(false);
  // Drops a flag left on by an earlier F4, so each entry to the menu starts with scan printing
  // off.
  state.scan.printingOn = false;

  kit::BoxRequest window{.left = 11, .top = 6, .right = 69, .bottom = 17, .grow = true};
  kit::DrawBox(host, window, kit::Program::Boxer);
  kit::PrintAt(host, 5, 12, "CURRENT BOX: " + mailstore::DisplayName(state.record.boxName),
               mono ? kit::BrightWhite : kit::Black, mono ? kit::Black : kit::White);

  d.SetColour(kit::BrightWhite, kit::Black);
  kit::DrawKeyCap(host, 7, 12, "F1", "Help", 2);
  kit::DrawKeyCap(host, 7, 41, "F2", "Read Message(s)", 2);
  kit::DrawKeyCap(host, 10, 12, "F3", "Display Scan Table", 2);
  kit::DrawKeyCap(host, 10, 41, "F4", "Print Scan Table", 2);
  kit::DrawKeyCap(host, 13, 12, "F5", "Print a Message", 2);
  kit::DrawKeyCap(host, 13, 41, "F6", "Print all Messages", 2);
  kit::DrawKeyCap(host, 16, 41, "F10", "Return Previous Menu", 2);
}

}  // namespace

Screen BoxActionMenu(BoxerState& state) {
  auto& host = state.host;
  DrawBoxActionMenu(state);
  for (;;) {
    const std::string key = host.ReadKey();
    switch (kit::FunctionKeyNumber(key)) {
      case 1:
        host.display.SetBorder(kit::Black);
        AtLocation(Location::ShowHelp,
                   [&] { kit::ShowHelp(host, kit::Program::Boxer, state.record.systemPath, "7"); });
        host.display.Clear();
        // The screen was just cleared, so the menu has to be entered afresh to be drawn; staying
        // in the loop would leave it blank.
        return Screen::BoxActionMenu;
      case 2:
        host.display.SetBorder(kit::Black);
        state.scan.printingOn = false;
        return ReadMessages(state);
      case 3:
        state.scan.printingOn = false;
        return ScanTypeChoice(state);
      case 4:
        // Must come before ScanTypeChoice, which gets no argument telling F4 from F3: this flag is
        // the only difference in the state set here.
        state.scan.printingOn = true;
        host.display.SetBorder(kit::Black);
        AtLocation(Location::OpenPrinter, [&] { OpenPrinter(state); });
        return ScanTypeChoice(state);
      case 5:
        return PrintAMessage(state);
      case 6:
        return PrintAllMessages(state);
      case 10:
        return Screen::BoxMenu;
      default:
        break;  // only the function keys above count
    }
  }
}

}  // namespace boxer
