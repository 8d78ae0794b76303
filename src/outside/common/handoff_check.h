// How an outside program receives the hand-off record and refuses a start without one.
#pragma once

#include <optional>

#include "host/host.h"
#include "kit/handoff.h"

namespace outside {

// The record a program of the suite chained this one with (it leaves the environment, so
// nothing started later inherits it); nothing when it was started any other way.
std::optional<kit::HandoffRecord> ReceiveHandoff();

// Prints "ILLEGAL ACCESS" at the cursor in the colours the screen has and ends the program,
// as the suite's programs do when they are started without a hand-off.
[[noreturn]] void RefuseStart(host::Host& host);

// The record of a start from the suite, which always names the data directory; anything else
// is refused.
kit::HandoffRecord RequireDataPath(host::Host& host,
                                   const std::optional<kit::HandoffRecord>& record);

}  // namespace outside
