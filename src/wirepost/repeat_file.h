// The repeating check for mail between its sessions: REPEAT.DAT beside WPOST.PAR holds one
// line, the kind of session and the moment it was due ("REPEAT AUTO2 01-15-2026 10:00:00").
// It is written, whole and atomically, as a session of the repeat is handed to WPOST, and
// removed when the repeat ends, so that the hand-off record WPOST gets and gives back is the
// same whether a repeat is set or not.
#pragma once

#include <optional>
#include <string>

#include "wirepost/repeat_schedule.h"
#include "wirepost/wirepost_state.h"

namespace wirepost {

inline constexpr const char* kRepeatFileName = "REPEAT.DAT";

// Notes the session about to start, for the main program that WPOST starts after it. When
// the file cannot be written the screen says so for a moment and the repeat ends with this
// session.
void KeepRepeat(WirepostState& state, const RepeatNote& note);
// Whether a repeat is noted.
bool RepeatNoted(WirepostState& state);
// The note; nothing when there is none or it cannot be read or followed.
std::optional<RepeatNote> ReadRepeat(WirepostState& state);
// The repeat is over: its file goes (a missing one is no failure).
void EndRepeat(WirepostState& state);

}  // namespace wirepost
