// What a session did, in a few words for the end of it: how many messages were sent and
// received of how many, and how many stayed behind.
#pragma once

#include <string>

#include "outside/wpost/session/transfer.h"

namespace wpost {

struct SessionTally {
  bool sent = false, received = false;  // whether the step ran
  StepCount sending, receiving;         // added up over the runs of the session
  int problems = 0;                     // results shown as problems

  void AddSending(const StepCount& c);
  void AddReceiving(const StepCount& c);
};

// "Sent 2 of 3, 1 kept in OUT.BOX. Received 4 of 4." Empty when no step ran.
std::string SessionSummary(const SessionTally& tally);

}  // namespace wpost
