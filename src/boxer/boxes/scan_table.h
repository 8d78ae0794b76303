// What the two scan tables share: the printer lines, the printed preface and the table's end.
#pragma once

#include <string>
#include <string_view>

#include "boxer/boxer_state.h"

namespace boxer {

// Whether the table goes to the printer (printingOn).
bool PrintingScanTable(const BoxerState& state);
// One line of a scan table on the printer; a failure is the trap's printer group.
void PrintScanLine(BoxerState& state, std::string_view line);
// The four lines and three empty lines a printed table begins with; kind is "FILENAME SCAN"
// or "NORMAL SCAN".
void PrintPreface(BoxerState& state, std::string_view kind);
// "9,999 of 10,050 shown" when the box holds more entries than the scan's table keeps; else
// empty.
std::string EntriesShown(std::size_t kept, std::size_t total);
// A form feed to the printer, or the space bar at row 25; then printingOn is cleared and the
// screen cleared. Returns the box action menu.
Screen EndScanTable(BoxerState& state);

}  // namespace boxer
