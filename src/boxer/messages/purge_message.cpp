// F9 in the reader: the message deleted after a yes/no question.
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "kit/screen.h"
#include "mailstore/message_files.h"

namespace boxer {

Screen PurgeMessage(BoxerState& state) {
  auto& host = state.host;
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "Are you sure you want to Purge this message.  (Y/N)", 15, 0);
  std::string key = kit::WaitForKey(host);
  if (key != "Y" && key != "y") {
    host.display.Clear();
    return Screen::Reader;
  }
  CloseMessageChannel(state);
  host.fs.CloseAll();
  try {
    mailstore::DeleteMessageFile(host.fs, state.reader.messagePath);
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::PurgeMessage);
  }
  host.display.Clear();
  return NextMessage(state);
}

}  // namespace boxer
