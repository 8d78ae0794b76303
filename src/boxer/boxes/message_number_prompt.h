// The scan of the current box and the message-number question that starts a read or a print.
#pragma once

#include <optional>
#include <string_view>

#include "boxer/boxer_state.h"

namespace boxer {

// Scans the box with an empty title and asks `prompt` at row 25 with the entry at `column`.
// Enter or Esc gives 1, F10 nothing (the caller returns to the box action menu), anything else
// the value of its leading digits (0 when it starts with no digit).
std::optional<int> AskMessageNumber(BoxerState& state, std::string_view prompt, int column);

}  // namespace boxer
