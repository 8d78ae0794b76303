// F9 in the reader: the message purged after a yes/no question. It leaves its box but is kept
// among the purged mail, which the disk utilities can bring back for a number of days.
#include "boxer/boxes/purged_mail_upkeep.h"
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "kit/screen.h"
#include "mailstore/purged_mail.h"

namespace boxer {

Screen PurgeMessage(BoxerState& state) {
  auto& host = state.host;
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "Are you sure you want to Purge this message.  (Y/N)", kit::BrightWhite,
               kit::Black);
  std::string key = kit::WaitForKey(host);
  if (key != "Y" && key != "y") {
    host.display.Clear();
    return Screen::Reader;
  }
  CloseMessageChannel(state);
  host.fs.CloseAll();
  try {
    mailstore::PurgeKeeper(host.fs, state.record.dataPath, host.clock.Date(), host.clock.Time())
        .Keep(state.record.boxName, state.scan.NameAt(state.reader.n));
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::PurgeMessage);
  }
  ForgetOldPurgedMail(state);
  host.display.Clear();
  return NextMessage(state);
}

}  // namespace boxer
