// Back from EDITOR: a modified message is shown again; a new reply or forward is offered the
// compose filing options (stay in the out box, move to another box, or thrown away).
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/menu_cells.h"
#include "boxer/messages/message_actions.h"
#include "boxer/messages/messages.h"
#include "kit/help.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "mailstore/message_files.h"

namespace boxer {

namespace {

void DrawComposeFilingOptions(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  d.Locate(4, 1);
  d.ShowCursor(false);
  state.out.renameRetryCount = 0;
  host.fs.CloseAll();
  DrawMenuFrame(host, {.top = 6,
                       .right = 67,
                       .bottom = 19,
                       .titleRow = 5,
                       .titleCol = 21,
                       .title = "COMPOSE FILING OPTIONS"});
  DrawKeyCell(host, 7, 22, "F1", "HELP");
  DrawKeyCell(host, 10, 22, "F2", "FILE IN OUT BOX");
  DrawKeyCell(host, 13, 22, "F3", "FILE IN OTHER BOXES");
  DrawKeyCell(host, 16, 22, "F10", "EXIT/CANCEL THIS MESSAGE");
}

// The name part of a path: what follows its last "\" or "/".
std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The steps both returns from EDITOR share: the out-box counter moves past the file EDITOR
// worked on, and the reader's position comes back from the record.
void ResumeAfterEditor(BoxerState& state) {
  state.host.display.SetBorder(kit::Black);
  AllocateOutName(state, true);
  AdvanceOutCounter(state);
  RestoreReaderPosition(state);
}

}  // namespace

Screen ShowComposeFilingOptions(BoxerState& state) {
  auto& host = state.host;
  DrawComposeFilingOptions(state);
  for (;;) {
    switch (kit::ScanCode(host.ReadKey())) {
      case kit::ScanOfF(1):
        try {
          kit::ShowHelp(host, kit::Program::Boxer, state.record.systemPath, "8");
        } catch (const host::DosError& e) {
          return ErrorHandler(state, e.code, Location::ShowHelp);
        }
        host.display.Clear();
        DrawComposeFilingOptions(state);
        break;
      case kit::ScanOfF(2):
        return Screen::Reader;
      case kit::ScanOfF(3):
        // The new message keeps its own name in the target box.
        return FileMessage(state, FileNameOf(state.reader.messagePath));
      case kit::ScanOfF(10):
        host.display.SetColour(kit::BrightWhite, kit::Black);
        host.fs.CloseAll();
        try {
          mailstore::DeleteMessage(host.fs, state.record.dataPath, state.reader.messagePath);
        } catch (const host::DosError& e) {
          return ErrorHandler(state, e.code, Location::ComposeFiling);
        }
        state.record.callerMode.clear();
        return Screen::Reader;
      default:
        break;
    }
  }
}

Screen ComposeFilingOptions(BoxerState& state) {
  ResumeAfterEditor(state);
  state.reader.messagePath = state.record.messagePath;
  return ShowComposeFilingOptions(state);
}

Screen ModifyContinuation(BoxerState& state) {
  ResumeAfterEditor(state);
  state.record.entryAction = "ON";
  return Screen::Reader;
}

}  // namespace boxer
