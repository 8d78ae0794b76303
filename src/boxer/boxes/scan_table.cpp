/*
 * Carries what both scan tables share, from the printed preface to the end of the table. Printed
 * lines go through PrintScanLine, which checks that a printer is open and tags failures for the
 * trap. EndScanTable must come last, as it closes the printer and clears printingOn.
 */
#include "boxer/boxes/scan_table.h"

#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/boxes/scan_format.h"
#include "boxer/error_handler.h"
#include "kit/screen.h"
#include "mailstore/display_name.h"

namespace boxer {

bool PrintingScanTable(const BoxerState& state) {
  return state.scan.printingOn;
}

void PrintScanLine(BoxerState& state, std::string_view line) {
  AtLocation(Location::PrintScanTable, [&] {
    // Thrown inside AtLocation, so a missing printer takes the same path as a failed write: the
    // trap drops the printer, waits for Space and goes to the box menu.
    if (!state.printer) throw host::DosError(host::dos::kDeviceUnavailable);
    state.printer->WriteLine(line);
  });
}

void PrintPreface(BoxerState& state, std::string_view kind) {
  const std::string rule(60, '-');
  std::string dateLine = " DATE: " + state.host.clock.Date();
  dateLine.resize(42, ' ');  // TIME: stands in column 43, the fourth print zone
  PrintScanLine(state, rule);
  PrintScanLine(state,
                " " + std::string(kind) + " OF " + mailstore::DisplayName(state.record.boxName));
  PrintScanLine(state, dateLine + "TIME: " + state.host.clock.Time());
  PrintScanLine(state, rule);
  for (int i = 0; i < 3; ++i) PrintScanLine(state, "");
}

std::string EntriesShown(std::size_t kept, std::size_t total) {
  if (total <= kept) return "";
  return WithCommas(kept) + " of " + WithCommas(total) + " shown";
}

Screen EndScanTable(BoxerState& state) {
  if (PrintingScanTable(state)) {
    const auto& scan = state.scan;
    // entryCount is what the table kept and entryTotal what the search matched; when they are
    // equal the text is empty and no note is printed.
    const std::string shown =
        EntriesShown(static_cast<std::size_t>(scan.entryCount), scan.entryTotal);
    if (!shown.empty()) {
      PrintScanLine(state, "");
      PrintScanLine(state, " " + shown + " (the table holds no more)");
    }
    PrintScanLine(state, "\f");
    // Closing can fail too, so it runs under the same location as the lines.
    AtLocation(Location::PrintScanTable, [&] {
      state.printer->Close();
      state.printer.reset();
    });
  } else {
    kit::WaitForSpaceBar(state.host, true);
  }
  // Cleared on both paths, so that the next table goes to the screen unless printing is turned on
  // again.
  state.scan.printingOn = false;
  state.host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace boxer
