#include "boxer/error_handler.h"

#include <optional>
#include <string>

#include "kit/errors.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "kit/screen.h"

namespace boxer {
namespace {

// Where the trap carries on after an operation's message.
enum class Then {
  BoxMenu,        // (B)
  BoxActionMenu,  // (C)
  ReturnToMain,   // (R)
};

struct Outcome {
  const char* message;  // the operation's message, or nullptr
  Then then;
};

Outcome OutcomeOf(Location location) {
  switch (location) {
    case Location::OpenParameterFile:
      return {"Error opening Parameter file.", Then::ReturnToMain};
    case Location::CreateBox:
      return {"Error Creating Box", Then::BoxMenu};
    case Location::RemoveBoxDirectory:
      return {"Error Purging Box", Then::BoxMenu};
    case Location::OpenScanMessage:
      return {"Error opening Scan Table.", Then::BoxActionMenu};
    case Location::OpenMessageToPrint:
      return {"Error opening file for Input.", Then::BoxActionMenu};
    case Location::OpenMessageToRead:
      return {"Error opening file for Read.", Then::BoxActionMenu};
    case Location::ForwardOpenOutgoing:
      return {"Error opening message for Output.", Then::BoxActionMenu};
    case Location::ForwardOpenSource:
      return {"Error opening file for Input.", Then::BoxActionMenu};
    case Location::ForwardCopy:
      return {"Error writing to file.", Then::BoxActionMenu};
    case Location::AnswerOpenSource:
      return {"Error opening file for input.", Then::BoxActionMenu};
    case Location::AnswerCreateFile:
      return {"Error opening file for output.", Then::BoxActionMenu};
    case Location::AnswerStartEditor:
      return {"Could not find Module EDITOR.EXE", Then::ReturnToMain};
    case Location::FileMessageRename:
      return {"Error filing message.", Then::BoxActionMenu};
    case Location::PurgeMessage:
      return {"Error purging file.", Then::BoxActionMenu};
    default:
      return {nullptr, Then::ReturnToMain};
  }
}

// Printing a scan table or a message's lines: no message, only the prompt, then the box menu.
bool InPrinterGroup(Location location) {
  return location == Location::PrintScanTable || location == Location::PrintMessageLines;
}

// The code's message on a cleared screen, or the unexpected-error box; the cursor ends on the
// row below it.
void ReportCode(BoxerState& state, int code, Location location) {
  auto& d = state.host.display;
  d.Clear();
  d.SetColour(kit::kBlack, kit::kWhite);
  if (std::optional<std::string> message = kit::ErrorMessage(kit::Program::Boxer, code)) {
    d.Locate(1, 1);
    d.Print(*message, true);
    d.SetColour(kit::kBrightWhite, kit::kBlack);
    d.NewLine();
    return;
  }
  kit::UnexpectedErrorBox(state.host, kit::Program::Boxer, code, static_cast<int>(location));
  state.unexpectedBoxShown = true;
  d.SetColour(kit::kBrightWhite, kit::kBlack);
  d.Locate(15, 1);
}

// The prompt, then a cleared screen for the menu the trap carries on with.
Screen AfterSpaceBar(host::Host& host, Screen next) {
  kit::WaitForSpaceBar(host, false);
  host.display.Clear();
  return next;
}

}  // namespace

Screen ErrorHandler(BoxerState& state, int code, Location location) {
  auto& host = state.host;
  state.unexpectedBoxShown = false;
  if (InPrinterGroup(location)) {
    state.printer.reset();
    return AfterSpaceBar(host, Screen::BoxMenu);
  }
  ReportCode(state, code, location);
  Outcome outcome = OutcomeOf(location);
  if (outcome.message) {
    kit::PrintColoured(host, outcome.message, kit::kBrightWhite, kit::kBlack);
    host.display.NewLine();
  }
  switch (outcome.then) {
    case Then::BoxMenu:
      return AfterSpaceBar(host, Screen::BoxMenu);
    case Then::BoxActionMenu:
      return AfterSpaceBar(host, Screen::BoxActionMenu);
    case Then::ReturnToMain:
      break;
  }
  if (!state.unexpectedBoxShown) kit::WaitForSpaceBar(host, false);
  try {
    host.fs.CloseAll();
    kit::ChainTo(host, state.record, "WIREPOST");
  } catch (const host::DosError&) {
    // The main program cannot be started either: nowhere is left to go.
    throw kit::EndProgram{1};
  }
  return Screen::End;
}

}  // namespace boxer
