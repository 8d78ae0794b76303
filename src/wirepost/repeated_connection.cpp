// Back from a session of the repeating check for mail: the wait for the next receive.
#include "kit/params.h"
#include "wirepost/repeat_file.h"
#include "wirepost/repeat_schedule.h"
#include "wirepost/screens.h"
#include "wirepost/unattended_wait.h"

namespace wirepost {

// Takes up the wait again after a session of the repeat, or ends the repeat when the note or the
// setting is gone. The next moment is counted from when the last session was due, not from when it
// ended: due 10:00:00, every 15 minutes and now 10:20:00 gives 10:30:00.
Screen RepeatedConnection(WirepostState& state) {
  auto& record = state.record;
  const std::optional<RepeatNote> note = ReadRepeat(state);
  const int minutes = kit::RepeatMinutes(state.params);
  if (!note || minutes <= 0) {
    EndRepeat(state);
    return Screen::MainMenuSignedOn;
  }
  const Moment now{state.host.clock.Date(), state.host.clock.Time()};
  const Moment next = NextRepeat(note->due, minutes, now);
  // Must be set before the wait, which reads it to name the kind of session and to write the next
  // note.
  record.entryAction = note->kind;
  record.callerMode = "AUTO";
  // With orLater a moment that slips by unseen still counts as due. The call leaves by exception
  // or hand-over, so no Screen is returned.
  WaitUnattended(state, {.time = next.time,
                         .date = next.date,
                         .orLater = true,
                         .repeatMinutes = minutes,
                         .lastSession = note->due.time + " ON " + note->due.date});
}

}  // namespace wirepost
