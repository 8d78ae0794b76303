/*
 * Writes the record to COMMON.PAR before starting WPOST, under separate locations: only a failed
 * start makes the trap delete the file again.
 */
#include "kit/handoff.h"
#include "wirepost/error_handler.h"
#include "wirepost/screens.h"

namespace wirepost {

void HandOverToWpost(WirepostState& state) {
  state.host.fs.CloseAll();
  AtLocation(Location::WriteHandoffFile, [&] { kit::WriteHandoffFile(state.host, state.record); });
  AtLocation(Location::StartWpost, [&] { kit::RunProgram(state.host, "WPOST"); });
  throw Failure{host::dos::kFileNotFound, Location::StartWpost};  // RunProgram never returns
}

}  // namespace wirepost
