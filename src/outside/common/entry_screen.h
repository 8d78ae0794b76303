// The screens of the outside programs where one line is typed, a document's name or a backup's
// directory: a title on row 1, a cyan double frame with its heading over the top edge, and one
// field edited until it is submitted or cancelled.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace outside {

struct EntryFrame {
  std::string_view title;
  int titleCol = 1;
  int left = 1, top = 1, right = 80, bottom = 25;
  std::string_view heading;  // in reverse video on the row above `top`, from left + 2
};

// Clears the screen and draws the title, the frame and its heading; what the frame holds and
// the key line are the caller's.
void DrawEntryFrame(host::Host& host, const EntryFrame& frame);

// Edits `text` in the field until ENTER or F2 submits it (true, its trailing blanks taken off)
// or F10 cancels it (false); any other key that leaves the field (Tab, Up, F1, F3) goes back
// into it.
bool EditEntry(host::Host& host, int row, int col, int width, std::string& text);

}  // namespace outside
