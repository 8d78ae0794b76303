// The box half of the filing program: out-box names, the directory scan, the box menu and the
// box action menu with its scan tables. What lies on disk is read and named by the mail store
// (src/mailstore); these are its screens.
#pragma once

#include <string>
#include <string_view>

#include "boxer/boxer_state.h"

namespace boxer {

// Names the next out-box file through the store: on return OutFileName ("OUT.nnn") and
// out.outFilePath are set. The normal form leaves the file on disk, empty, and rewrites
// WPOST.PAR with OutCounter set to its number, showing the renaming notice at each taken name;
// recomputeOnly only works the name out from OutCounter and touches nothing. When no free name
// is left it shows "UNABLE TO RENAME FILE....", waits for Space and throws
// GoTo{Screen::Reader}.
void AllocateOutName(BoxerState& state, bool recomputeOnly);
// OutCounter := the current number + 1, and WPOST.PAR rewritten whole.
void AdvanceOutCounter(BoxerState& state);

// Searches state.scan.scanPattern into the scan tables (the filing list when scan.filingList),
// clearing the screen and showing the title first; in the filename scan it also lists each
// entry as a filename-scan row, to the screen or (printingOn) to state.printer.
void ScanDirectory(BoxerState& state);

// Lists every box under DataPath in three columns and asks for a number with `prompt` at row
// 25 and the entry at `column`. With filingList the names go to the filing list (scan.FilingBoxAt)
// instead of the message list (scan.NameAt). Returns the box number chosen (1..entryCount), or 0
// for no choice. F10 in its pager throws GoTo{Screen::BoxMenu}.
int BoxList(BoxerState& state, std::string_view prompt, int column, bool filingList = false);

// The screens of this half; each returns the next screen.
Screen BoxMenu(BoxerState& state);
Screen BoxActionMenu(BoxerState& state);
// ChainTo "WIREPOST" with the record unchanged.
Screen ReturnToMain(BoxerState& state);

}  // namespace boxer
