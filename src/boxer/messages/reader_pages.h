// Moving through the message the reader shows: the next page (PgDn), the page before (PgUp),
// the top (Home) and the last page (End), and the reader's position in the status line.
#pragma once

#include <string>

#include "boxer/boxer_state.h"

namespace boxer {

inline constexpr int kPageLines = 15;

// Prints up to a page of lines at the cursor, scrolling rows 1 to 24 only; the end of the
// file beeps once. Lines are read one at a time, so a message is never held whole.
void ShowNextPage(BoxerState& state);
// The page before the one shown last; on the first page only a beep.
void ShowPreviousPage(BoxerState& state);
// The first page again, as the message first showed it.
void ShowFirstPage(BoxerState& state);
// Every line up to the end of the message, as PgDn would have left it, without the beep.
void ShowLastPage(BoxerState& state);

// " 3 of 12" (or " 3/12") when it fits in `room` columns, else "".
std::string PositionText(int n, int count, int room);

}  // namespace boxer
