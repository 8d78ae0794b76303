/*
 * Closes all files, then chains to WIREPOST; if that fails, the trap reports it and tries the
 * chain once more.
 */
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "kit/handoff.h"

namespace boxer {

Screen ReturnToMain(BoxerState& state) {
  AtLocation(Location::ReturnToMain, [&] {
    state.host.fs.CloseAll();
    kit::ChainTo(state.host, state.record, "WIREPOST");
  });
  return Screen::End;
}

}  // namespace boxer
