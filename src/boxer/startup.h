// The filing program's entry: the check that it was chained to, the parameter file, and the
// choice of the first screen from the hand-off record.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// With DataPath empty prints "ILLEGAL ACCESS" at the cursor and throws kit::EndProgram.
// Otherwise reads WPOST.PAR from SystemPath, restores the chained message list and returns the
// screen the record asks for.
Screen StartUp(BoxerState& state);

}  // namespace boxer
