// "CREATE MESSAGE TEXT": comments written with EDITOR, no comments, or the forward cancelled.
#include <memory>

#include "boxer/error_handler.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/menu_cells.h"
#include "boxer/messages/message_actions.h"
#include "kit/help.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

namespace {

void DrawMessageTextMenu(host::Host& host) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  DrawMenuFrame(host, {.top = 4,
                       .right = 63,
                       .bottom = 17,
                       .titleRow = 3,
                       .titleCol = 22,
                       .title = "CREATE MESSAGE TEXT"});
  d.ShowCursor(false);
  kit::PrintAt(host, 1, 27, "FORWARD A WIREPOST MESSAGE", kit::BrightWhite, kit::Black);
  d.SetColour(kit::LightCyan, kit::Black);
  DrawKeyCell(host, 4, 22, "F1", "HELP");
  DrawKeyCell(host, 7, 22, "F2", "CREATE COMMENTS WITH WORD PROCESSOR");
  DrawKeyCell(host, 10, 22, "F3", "NO COMMENTS");
  DrawKeyCell(host, 13, 22, "F10", "EXIT/CANCEL THIS MESSAGE");
  d.SetColour(kit::BrightWhite, kit::Black);
}

// The values both ways of going on need: the forward file, the source and the reader's place.
void SetForwardHandoff(BoxerState& state, const std::string& forwardPath,
                       const std::string& sourcePath) {
  state.record.messagePath = forwardPath;
  state.record.outFileName = sourcePath;
  SaveReaderPosition(state);
}

Screen MessageTextMenu(BoxerState& state, std::unique_ptr<host::DosFile> envelope,
                       const std::string& forwardPath, const std::string& sourcePath) {
  auto& host = state.host;
  DrawMessageTextMenu(host);
  state.record.messagePath = forwardPath;
  for (;;) {
    switch (kit::ScanCode(host.ReadKey())) {
      case kit::ScanOfF(1):
        try {
          kit::ShowHelp(host, kit::Program::Boxer, state.record.systemPath, "10");
        } catch (const host::DosError& e) {
          return ErrorHandler(state, e.code, Location::ShowHelp);
        }
        host.display.Clear();
        DrawMessageTextMenu(host);
        break;
      case kit::ScanOfF(2):
        try {
          envelope->Close();
        } catch (const host::DosError& e) {
          return ErrorHandler(state, e.code, Location::ForwardWriteEnvelope);
        }
        SetForwardHandoff(state, forwardPath, sourcePath);
        state.record.callerMode = "COMPOSE";
        state.record.commentsFlag = "COMMENTS";
        state.record.entryAction = "BOXER";
        ChainToEditor(state, Location::ForwardStartEditor);
      case kit::ScanOfF(3):
        try {
          envelope->Close();
        } catch (const host::DosError& e) {
          return ErrorHandler(state, e.code, Location::ForwardWriteEnvelope);
        }
        SetForwardHandoff(state, forwardPath, sourcePath);
        return CompleteForward(state);
      case kit::ScanOfF(10):
        host.display.SetColour(kit::BrightWhite, kit::Black);
        host.display.Clear();
        try {
          envelope->Close();
        } catch (const host::DosError&) {
          // The file is deleted next; what it held does not matter.
        }
        host.fs.CloseAll();
        DeleteForwardFile(state, forwardPath);
        return Screen::Reader;
      default:
        break;
    }
  }
}

}  // namespace

// Writes the envelope lines, then moves the open file into the menu, which decides when it is
// closed. The result is the screen the menu ends in, or the error trap's choice when opening or
// writing fails.
Screen WriteForwardEnvelope(BoxerState& state, const mailstore::ForwardEnvelopeFields& fields,
                            const std::string& forwardPath, const std::string& sourcePath) {
  std::unique_ptr<host::DosFile> envelope;
  try {
    envelope = state.host.fs.Open(forwardPath, host::OpenMode::Output);
    for (const auto& line :
         mailstore::ForwardEnvelope(fields, state.params.Line(kit::param::kUserName)))
      envelope->WriteLine(line);
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::ForwardWriteEnvelope);
  }
  return MessageTextMenu(state, std::move(envelope), forwardPath, sourcePath);
}

}  // namespace boxer
