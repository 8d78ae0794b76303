/*
 * Clears out old purged mail; a DosError is swallowed so that the purge that called it can still
 * finish.
 */
#include "boxer/boxes/purged_mail_upkeep.h"

#include "kit/params.h"
#include "mailstore/purged_mail.h"

namespace boxer {

void ForgetOldPurgedMail(BoxerState& state) {
  try {
    mailstore::ForgetOldPurges(state.host.fs, state.record.dataPath, state.host.clock.Date(),
                               kit::PurgeKeepDays(state.params));
  } catch (const host::DosError&) {
  }
}

}  // namespace boxer
