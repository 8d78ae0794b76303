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
        kit::ReadParameterFile(state.host, state.record.systemPath, kit::kParameterLinesWritten);
  });
  state.record.systemDrive = state.params.Line(kit::param::kSystemDrive);
}

}  // namespace

Screen StartUp(BoxerState& state) {
  auto& record = state.record;
  if (record.dataPath.empty()) {
    state.host.display.Print("ILLEGAL ACCESS");
    throw kit::EndProgram{1};
  }
  ReadParameters(state);
  // Back from EDITOR with a message in hand, it waits for a session; from the main menu F10
  // may go back instead.
  const bool continuing = record.commentsFlag == "COMMENTS" || record.entryAction == "MODIFY" ||
                          record.entryAction == "BOXER";
  if (!TakeMailLock(state, !continuing)) return Screen::ReturnToMain;
  // The message list travels with the record, so the message last shown can be shown again
  // after EDITOR without a new scan.
  RestoreReaderPosition(state);
  if (record.commentsFlag == "COMMENTS") {
    record.commentsFlag = "";
    return Screen::ForwardCompletion;
  }
  if (record.entryAction == "MODIFY") return Screen::ModifyContinuation;
  if (record.entryAction == "BOXER") {
    record.entryAction = "ON";
    return Screen::ComposeFilingOptions;
  }
  // The disk utilities' search opens a message of box BoxName in the reader.
  if (record.entryAction == kit::kReadMessageAction) {
    record.entryAction = "ON";
    return Screen::Reader;
  }
  return Screen::BoxMenu;
}

}  // namespace boxer
