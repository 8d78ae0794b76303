// The filing program's screen loop.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// Runs screens from `first` until one ends the program: each screen returns the next, a GoTo
// jumps, and a failure goes through the error trap. Returns the exit status (kit::EndProgram
// and the program starts pass through to the caller).
int RunBoxer(BoxerState& state, Screen first);

}  // namespace boxer
