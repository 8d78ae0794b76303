// Plain line frames drawn in the current colours, for label boxes and small windows.
#pragma once

#include "host/host.h"

namespace boxer {

// A frame with its corners at (top, left) and (bottom, right); the inside is left as it is
// unless clearInside.
void DrawFrame(host::Host& host, int top, int left, int bottom, int right, bool doubleLine,
               bool clearInside = false);

}  // namespace boxer
