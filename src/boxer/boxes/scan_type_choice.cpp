/*
 * Draws a small window over the menu and waits for a key: 1 or 2 sets scanMode, which
 * ScanDirectory goes by, and runs that scan at once; Enter or F10 cancels, and other keys are
 * ignored.
 */
#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/frames.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

Screen ScanTypeChoice(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  // Over the menu, in the colours the menu left (15 on 0).
  DrawFrame(host, 6, 10, 11, 31, true, true);
  // Replaces row 8 of the frame with a divider that joins both sides: 1 + 20 + 1 = 22 characters
  // fill columns 10 to 31.
  d.Locate(8, 10);
  d.Print("\xCC" + std::string(20, '\xCD') + "\xB9");
  d.Locate(7, 17);
  d.Print("SCAN TYPE");
  d.Locate(9, 13);
  d.Print("1 = NORMAL SCAN");
  d.Locate(10, 13);
  d.Print("2 = FILENAME SCAN");
  for (;;) {
    const std::string key = host.ReadKey();
    if (kit::IsChar(key, '1')) {
      state.scan.scanMode = ScanKind::Normal;
      return NormalScan(state);
    }
    if (kit::IsChar(key, '2')) {
      state.scan.scanMode = ScanKind::Filename;
      return FilenameScan(state);
    }
    if (kit::IsChar(key, '\r') || kit::IsFunctionKey(key, 10)) {
      state.printer.reset();  // a printer opened by F4 prints nothing
      state.scan.printingOn = false;
      d.Clear();
      return Screen::BoxActionMenu;
    }
  }
}

}  // namespace boxer
