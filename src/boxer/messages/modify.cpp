// F5 in the reader: the message shown is handed to EDITOR, which edits it in place and starts
// the filing program again to show it.
#include "boxer/error_handler.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/message_actions.h"

namespace boxer {

Screen ModifyMessage(BoxerState& state) {
  CloseMessageChannel(state);
  auto& record = state.record;
  record.messagePath = state.reader.messagePath;
  SaveReaderPosition(state);
  record.entryAction = "MODIFY";
  record.callerMode = "COMPOSE";
  ChainToEditor(state, Location::ModifyStartEditor);
}

}  // namespace boxer
