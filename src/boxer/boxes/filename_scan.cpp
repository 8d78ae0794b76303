/*
 * Lists a box's files by name, size and date; ScanTypeChoice has set scanMode to Filename, so
 * ScanDirectory puts the rows out while it scans and the preface must be printed before it.
 */
#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/scan_table.h"
#include "kit/screen.h"
#include "mailstore/display_name.h"

namespace boxer {

Screen FilenameScan(BoxerState& state) {
  auto& scan = state.scan;
  scan.scanTitle = "FILENAME SCAN OF " + mailstore::DisplayName(state.record.boxName);
  state.host.display.SetBorder(kit::Black);
  scan.scanPattern = state.BoxPattern();
  if (PrintingScanTable(state)) PrintPreface(state, "FILENAME SCAN");
  ScanDirectory(state);  // in "SHORT" mode it lists every row itself
  return EndScanTable(state);
}

}  // namespace boxer
