// Handing a message to EDITOR: the reader's position goes into the hand-off record with the
// message list, so that the next run of the filing program can show the message again.
#pragma once

#include "boxer/boxer_state.h"
#include "boxer/error_handler.h"

namespace boxer {

// MessageNumber := n, MessageCount := M, the message list := the scan's names.
void SaveReaderPosition(BoxerState& state);
// n, M and the scan's names from the hand-off record.
void RestoreReaderPosition(BoxerState& state);
// Closes every file and chains to EDITOR; a failed start goes to the error trap under
// `location` and its outcome is thrown as a GoTo.
[[noreturn]] void ChainToEditor(BoxerState& state, Location location);

}  // namespace boxer
