/*
 * Asks for a starting message and hands its number to ReadMessage, setting reader.n to it first.
 */
#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/message_number_prompt.h"
#include "boxer/messages/messages.h"

namespace boxer {

Screen ReadMessages(BoxerState& state) {
  std::optional<int> n = AskMessageNumber(state, "Enter starting message number: ", 31);
  if (!n) {
    state.host.display.Clear();
    return Screen::BoxActionMenu;
  }
  // Catches 0, from an entry without leading digits, and numbers past the list.
  if (*n < 1 || *n > state.scan.entryCount) return NoMoreMessages(state);
  state.reader.n = *n;
  return ReadMessage(state, *n);
}

}  // namespace boxer
