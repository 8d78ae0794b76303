#include "boxer/startup.h"

#include "boxer/error_handler.h"
#include "boxer/mail_lock.h"
#include "boxer/messages/editor_handoff.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "kit/program.h"

namespace boxer {
namespace {

void ReadParameters(BoxerState& state) {
  AtLocation(Location::OpenParameterFile, [&] {
    state.host.fs.CloseAll();
    state.params =
        kit::ReadParameterFile(state.host, state.record.SystemPath, kit::kParameterLinesWritten);
  });
  state.record.SystemDrive = state.params.Line(kit::param::kSystemDrive);
}

}  // namespace

Screen StartUp(BoxerState& state) {
  auto& record = state.record;
  if (record.DataPath.empty()) {
    state.host.display.Print("ILLEGAL ACCESS");
    throw kit::EndProgram{1};
  }
  ReadParameters(state);
  // Back from EDITOR with a message in hand, it waits for a session; from the main menu F10
  // may go back instead.
  const bool continuing = record.CommentsFlag == "COMMENTS" || record.EntryAction == "MODIFY" ||
                          record.EntryAction == "BOXER";
  if (!TakeMailLock(state, !continuing)) return Screen::ReturnToMain;
  // The message list travels with the record, so the message last shown can be shown again
  // after EDITOR without a new scan.
  RestoreReaderPosition(state);
  if (record.CommentsFlag == "COMMENTS") {
    record.CommentsFlag = "";
    return Screen::ForwardCompletion;
  }
  if (record.EntryAction == "MODIFY") return Screen::ModifyContinuation;
  if (record.EntryAction == "BOXER") {
    record.EntryAction = "ON";
    return Screen::ComposeFilingOptions;
  }
  // The disk utilities' search opens a message of box BoxName in the reader.
  if (record.EntryAction == kit::kReadMessageAction) {
    record.EntryAction = "ON";
    return Screen::Reader;
  }
  return Screen::BoxMenu;
}

}  // namespace boxer
