// The screens of the main program after start-up. Each returns the screen to go on with.
#pragma once

#include "wirepost/wirepost_state.h"

namespace wirepost {

Screen MainMenu(WirepostState& state);
Screen ConnectMenu(WirepostState& state);
Screen NowOrLater(WirepostState& state);
Screen ScheduledConnection(WirepostState& state);
// The wait for the next receive of the repeating check for mail, as its file asks; the main
// menu (and the repeat's end) when the note or the setting is gone.
Screen RepeatedConnection(WirepostState& state);
Screen LogMenu(WirepostState& state);
Screen UtilityLaunch(WirepostState& state);
Screen OtherLaunch(WirepostState& state);
Screen ConfigLaunch(WirepostState& state);

// Writes COMMON.PAR and runs WPOST; returns only through the error trap.
[[noreturn]] void HandOverToWpost(WirepostState& state);

// Shows a help topic and clears the screen afterwards.
void Help(WirepostState& state, const char* key);

}  // namespace wirepost
