// The activity log and the status log the communications program writes: shown, printed and
// purged from the log menu.
#pragma once

#include <memory>
#include <string>

#include "wirepost/error_handler.h"
#include "wirepost/wirepost_state.h"

namespace wirepost {

enum class Log { Activity, Status };

std::string LogPath(const WirepostState& state, Log log);

// Creates a missing log empty and opens it for reading (an existing log is only read);
// failures carry the log's own locations, since the trap reports each of them differently.
std::unique_ptr<host::DosFile> OpenLog(WirepostState& state, Log log, bool forPrinting);

Screen ShowLog(WirepostState& state, Log log);
Screen PrintLog(WirepostState& state, Log log);
Screen PurgeLog(WirepostState& state, Log log);

}  // namespace wirepost
