// The main program's program-wide data: the hand-off record, the parameter lines and the
// sign-on counters, with the host beside them.
#pragma once

#include <string>

#include "host/host.h"
#include "kit/fields.h"
#include "kit/handoff.h"
#include "kit/params.h"

namespace wirepost {

// The screens a flow can jump to; each screen routine returns the next one.
enum class Screen {
  StartUp,
  Login,  // title screen, password and version screen
  MainMenu,
  MainMenuSignedOn,  // sets EntryAction "ON", then draws the main menu
  ConnectMenu,
  NowOrLater,
  ScheduledConnection,
  RepeatedConnection,  // back from a session of the repeating check for mail
  LogMenu,
  UtilityLaunch,
  OtherLaunch,
  ConfigLaunch,
  End,
};

struct GoTo {
  Screen next;
};

struct WirepostState {
  explicit WirepostState(host::Host& h) : host(h) {}
  host::Host& host;
  std::string commandLine;  // the text after the program name
  kit::HandoffRecord record;
  kit::ParameterList params{50};
  kit::FieldExit fieldExit = kit::FieldExit::Next;  // how the last field entry ended
  int failedAttempts = 0;
  int timedWaitLength = 0;  // 0 counts as 1
  std::string decodedPassword;
  bool missingFlag = false;

  bool Monochrome() const { return kit::IsMonochrome(params); }
};

// Waits for N+1 changes of the clock's seconds (N the timed-wait length, 0 taken as 1); a key
// read before any of them ends the wait at once.
void TimedWait(WirepostState& state);

}  // namespace wirepost
