// The unattended waiting screen: the clock, the moment the connection is due, and the
// hand-over to WPOST when it comes. With a repeating check for mail set, each session is
// followed by another wait, for the next receive.
#pragma once

#include <string>

#include "kit/screen.h"
#include "wirepost/wirepost_state.h"

namespace wirepost {

struct WaitFor {
  std::string time;  // "HH:MM:00"
  std::string date;  // "MM-DD-YYYY"
  // A repeat connects once its moment has come, even if the clock was not read in its first
  // second; the connection the user scheduled comes only in its first second.
  bool orLater = false;
  int repeatMinutes = 0;    // 0: no repeat follows
  std::string lastSession;  // "HH:MM:SS ON MM-DD-YYYY" of the session before, for a repeat
};

// Waits until the moment, then hands over to WPOST; F10 starts the main program afresh.
[[noreturn]] void WaitUnattended(WirepostState& state, const WaitFor& wait);

// A single-line frame `width` wide from (top, left) to row `bottom`, optionally with a word in
// its top line.
void SingleFrame(host::Host& host, int top, int left, int bottom, int width, kit::Colour fg,
                 kit::Colour bg, const std::string& title = "");

}  // namespace wirepost
