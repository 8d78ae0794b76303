// The message half of the filing program as the box screens call it: the reader, the
// "No more messages." notice, the flows resumed after EDITOR, and printing.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// Shows message n of the current scan and handles its keys; returns the next screen.
Screen ReadMessage(BoxerState& state, int n);
// "No more messages." and the space bar; returns the box action menu.
Screen NoMoreMessages(BoxerState& state);
// The compose filing options for the file named by MessagePath.
Screen ComposeFilingOptions(BoxerState& state);
// Back from EDITOR after a modify: shows message MessageNumber again.
Screen ModifyContinuation(BoxerState& state);
// Back from EDITOR with forward comments: appends the forwarded message.
Screen ForwardCompletion(BoxerState& state);
// Opens "LPT" + PrinterPort (line 3 of WPOST.PAR when it is empty) into state.printer. A
// failure goes to the error trap and its outcome is thrown as a GoTo.
void OpenPrinter(BoxerState& state);
// Prints message n under its heading and closes the printer, so the job goes out at once.
// False when a "Print all Messages" run is to stop: F10 was pressed (the print stops at
// once), or the last key polled was Esc. Failures are thrown as a GoTo.
bool PrintMessage(BoxerState& state, int n);

}  // namespace boxer
