/*
 * Prints one message chosen by number, or the whole box in list order; either way ScanDirectory
 * must fill the message list first, since PrintMessage is given a number in it.
 */
#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/message_number_prompt.h"
#include "boxer/messages/messages.h"
#include "kit/screen.h"

namespace boxer {

Screen PrintAMessage(BoxerState& state) {
  state.host.display.SetBorder(kit::Black);
  std::optional<int> n =
      AskMessageNumber(state, "Enter the message number you wish to Print: ", 45);
  if (!n) {
    state.host.display.Clear();
    return Screen::BoxActionMenu;
  }
  // In an empty box entryCount is 0, so even the 1 that Enter gives ends here.
  if (*n < 1 || *n > state.scan.entryCount) return NoMoreMessages(state);
  PrintMessage(state, *n);
  state.host.display.Clear();
  return Screen::BoxActionMenu;
}

Screen PrintAllMessages(BoxerState& state) {
  auto& scan = state.scan;
  scan.scanTitle = "";
  state.host.display.SetBorder(kit::Black);
  scan.scanPattern = state.BoxPattern();
  scan.scanMode = ScanKind::Normal;
  ScanDirectory(state);
  for (int n = 1; n <= scan.entryCount; ++n) {
    // A false result stops the run, leaving the later messages unprinted.
    if (!PrintMessage(state, n)) break;
  }
  state.host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace boxer
