/*
 * Makes the box picked from the list the current one by storing its name in boxName; no choice
 * leaves it unchanged.
 */
#include "boxer/boxes/box_management.h"
#include "boxer/boxes/boxes.h"

namespace boxer {

Screen OtherBoxes(BoxerState& state) {
  int n = BoxList(state, "Enter number of box to use: ", 29);
  if (n == 0) return Screen::BoxMenu;
  state.record.boxName = state.scan.NameAt(n);
  state.host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace boxer
