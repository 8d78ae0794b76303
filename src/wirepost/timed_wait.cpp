#include "wirepost/wirepost_state.h"

namespace wirepost {

void TimedWait(WirepostState& state) {
  auto& host = state.host;
  int n = state.timedWaitLength == 0 ? 1 : state.timedWaitLength;
  // A key ends it at once (and is taken); otherwise it ends at the (n+1)th change of the
  // clock's seconds.
  host.ReadKeyWithin(n + 1);
}

}  // namespace wirepost
