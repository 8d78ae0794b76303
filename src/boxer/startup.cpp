#include "boxer/startup.h"

#include <algorithm>

#include "boxer/error_handler.h"
#include "kit/params.h"
#include "kit/program.h"

namespace boxer {
namespace {

void ReadParameters(BoxerState& state) {
  AtLocation(Location::OpenParameterFile, [&] {
    state.host.fs.CloseAll();
    state.params = kit::ReadParameterFile(state.host, state.record.SystemPath,
                                          kit::kParameterLinesWritten);
  });
  state.record.SystemDrive = state.params.Line(kit::param::kSystemDrive);
}

// The message list travels with the record, so that the message last shown can be shown again
// after EDITOR without a new scan.
void RestoreMessageList(BoxerState& state) {
  const auto& list = state.record.messageList;
  int kept = std::min<int>(static_cast<int>(list.size()), kMaxEntries);
  for (int i = 0; i < kept; ++i) state.scan.EntryNames[i + 1] = list[i];
  long count = kit::LeadingNumber(state.record.MessageCount);
  state.scan.EntryCount = static_cast<int>(std::clamp<long>(count, 0, kept));
  long n = kit::LeadingNumber(state.record.MessageNumber);
  state.reader.n = static_cast<int>(std::clamp<long>(n, 0, kMaxEntries));
}

}  // namespace

Screen StartUp(BoxerState& state) {
  auto& record = state.record;
  if (record.DataPath.empty()) {
    state.host.display.Print("ILLEGAL ACCESS");
    throw kit::EndProgram{1};
  }
  ReadParameters(state);
  RestoreMessageList(state);
  if (record.CommentsFlag == "COMMENTS") {
    record.CommentsFlag = "";
    return Screen::ForwardCompletion;
  }
  if (record.EntryAction == "MODIFY") return Screen::ModifyContinuation;
  if (record.EntryAction == "BOXER") {
    record.EntryAction = "ON";
    return Screen::ComposeFilingOptions;
  }
  return Screen::BoxMenu;
}

}  // namespace boxer
