// The box menu's own actions: choosing one of the other boxes, creating and purging a box.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

Screen OtherBoxes(BoxerState& state);
Screen CreateBox(BoxerState& state);
Screen PurgeBox(BoxerState& state);

}  // namespace boxer
