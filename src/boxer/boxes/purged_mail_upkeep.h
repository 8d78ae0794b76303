// After a purge: the purged mail older than the days of line 16 of WPOST.PAR goes for good.
#pragma once

#include "boxer/boxer_state.h"

namespace boxer {

// Nothing is reported: what cannot be deleted now is tried again after the next purge.
void ForgetOldPurgedMail(BoxerState& state);

}  // namespace boxer
