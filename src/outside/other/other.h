// OTHER, the connection to another system: runs the command of WPOST.PAR line 7 (an ssh, a
// terminal program) as a program with its arguments, with the terminal handed over, then
// goes back to the main menu.
#pragma once

#include <optional>

#include "host/host.h"
#include "kit/handoff.h"

namespace other {

// Returns only by throwing kit::EndProgram (a refused start, or a chain that failed).
[[noreturn]] void RunOther(host::Host& host, const std::optional<kit::HandoffRecord>& received);

}  // namespace other
