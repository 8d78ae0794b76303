// The actions of the box action menu: the scan tables and the message runs.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// The choice between the normal and the filename scan, and the table chosen.
Screen ScanTypeChoice(BoxerState& state);
Screen NormalScan(BoxerState& state);
Screen FilenameScan(BoxerState& state);

Screen ReadMessages(BoxerState& state);
Screen PrintAMessage(BoxerState& state);
Screen PrintAllMessages(BoxerState& state);

}  // namespace boxer
