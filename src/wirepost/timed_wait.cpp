#include "wirepost/wirepost_state.h"

namespace wirepost {

void TimedWait(WirepostState& state) {
  auto& host = state.host;
  int n = state.timedWaitLength == 0 ? 1 : state.timedWaitLength;
  for (int i = 0; i <= n; ++i) {
    std::string start = host.clock.Time();
    if (!host.ReadKeyOrTick().empty()) return;
    // The poll may already have idled into the next second.
    while (host.clock.Time() == start) host.WaitForTick();
  }
}

}  // namespace wirepost
