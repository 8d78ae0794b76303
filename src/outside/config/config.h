// CONFIG, the configuration program: the form for WPOST.PAR, then back to the main program,
// which asks for the (perhaps new) password. F10 leaves without writing anything.
#pragma once

#include <optional>

#include "host/host.h"
#include "kit/handoff.h"
#include "outside/config/config_values.h"

namespace config {

// Started by the main program, which may not have a configured system yet: any chained
// record is accepted; a start without one is refused. Returns only by throwing
// kit::EndProgram.
[[noreturn]] void RunConfig(host::Host& host, const std::optional<kit::HandoffRecord>& received,
                            const ProgramFinder& programFound);

// Whether the program of a command can be run: a path that is an executable, or a name on
// PATH.
bool ProgramFound(const std::string& program);

}  // namespace config
