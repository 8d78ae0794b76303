// The communications program from its start to its hand-back: COMMON.PAR in, the session its
// EntryAction asks for, COMMON.PAR out with EntryAction "ON", and the main program started
// again, which then goes straight to its main menu.
#pragma once

#include <string>

#include "host/host.h"
#include "outside/wpost/session/session_screen.h"
#include "outside/wpost/session/transfer.h"

namespace wpost {

struct WpostOptions {
  int commandTimeout = kDefaultCommandTimeout;  // seconds the outgoing command (or a server
                                                // step) may take
  int autoPause = 3;  // seconds an automatic session's last screen stays before the hand-back
  // ... and, when something failed, the most it waits for a key before it goes on.
  int problemPause = 30;
};

// "AUTO1" automatic send, "AUTO2" receive, "AUTO3" both; anything else ("ON") interactive.
SessionKind KindOf(const std::string& entryAction);

// Runs the program. Without COMMON.PAR it prints "ILLEGAL ACCESS" and throws kit::EndProgram;
// otherwise it ends by starting WIREPOST (which, in a test, throws what the recording
// Programs throws).
void RunWpost(host::Host& host, const WpostOptions& options);

}  // namespace wpost
