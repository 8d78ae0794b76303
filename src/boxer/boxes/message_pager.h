// The page break of the lists of messages and files: 19 rows to a page from row 5.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// Counts one row shown on the screen; at the 19th the "More..." prompt. F10 there closes all
// files, clears the screen and throws GoTo{Screen::BoxActionMenu}.
void CountScreenRow(BoxerState& state);

}  // namespace boxer
