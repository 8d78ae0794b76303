// The main program's screen loop.
#pragma once

#include "wirepost/wirepost_state.h"

namespace wirepost {

// Runs screens from `first` until one ends the program: each screen returns the next, a GoTo
// jumps, and a failure goes through the error trap. kit::EndProgram and the program starts
// pass through to the caller.
void RunWirepost(WirepostState& state, Screen first = Screen::StartUp);

}  // namespace wirepost
