// The filing program changes the boxes, so it holds the mail directory's lock while it runs
// (the lock goes when it chains to another program): the communications program started
// meanwhile says that the boxes are in use and changes nothing. Started while a session
// holds the lock, it waits for the session to end.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// Takes the lock on DataPath, showing on row 1 that a session is running while it waits.
// `mayLeave`: F10 gives up waiting (false is returned); without it, it waits for as long as
// the session lasts (coming back from EDITOR, the message in hand must not be dropped).
// A DataPath that cannot be locked (missing, or a file system without locks) is not waited
// for.
bool TakeMailLock(BoxerState& state, bool mayLeave);

}  // namespace boxer
