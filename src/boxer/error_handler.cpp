#include "boxer/error_handler.h"

#include <optional>
#include <string>

#include "kit/errors.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "kit/screen.h"

namespace boxer {
namespace {

// Where the trap carries on after an operation's message, each outcome with its letter:
//   (B)  box menu         the space bar at the cursor, a cleared screen, the box menu
//   (C)  box action menu  the space bar at the cursor, a cleared screen, the action menu of
//                         the box in BoxName (the "current" box)
//   (R)  the main program the space bar at the cursor unless the unexpected-error box was
//                         shown for this failure, then a chain to WIREPOST
enum class Then {
  BoxMenu,        // (B)
  BoxActionMenu,  // (C)
  ReturnToMain,   // (R)
};

struct Outcome {
  const char* message;  // the operation's message, or nullptr
  Then then;
};

// The table of outcomes: each operation with a message of its own, and where it carries on.
struct OutcomeRow {
  Location location;
  Outcome outcome;
};
constexpr OutcomeRow kOutcomes[] = {
    {Location::OpenParameterFile, {"Error opening Parameter file.", Then::ReturnToMain}},
    {Location::CreateBox, {"Error Creating Box", Then::BoxMenu}},
    {Location::RemoveBoxDirectory, {"Error Purging Box", Then::BoxMenu}},
    {Location::OpenScanMessage, {"Error opening Scan Table.", Then::BoxActionMenu}},
    {Location::OpenMessageToPrint, {"Error opening file for Input.", Then::BoxActionMenu}},
    {Location::OpenMessageToRead, {"Error opening file for Read.", Then::BoxActionMenu}},
    {Location::ForwardOpenOutgoing, {"Error opening message for Output.", Then::BoxActionMenu}},
    {Location::ForwardOpenSource, {"Error opening file for Input.", Then::BoxActionMenu}},
    {Location::ForwardCopy, {"Error writing to file.", Then::BoxActionMenu}},
    {Location::AnswerOpenSource, {"Error opening file for input.", Then::BoxActionMenu}},
    {Location::AnswerCreateFile, {"Error opening file for output.", Then::BoxActionMenu}},
    {Location::AnswerStartEditor, {"Could not find Module EDITOR.EXE", Then::ReturnToMain}},
    {Location::FileMessageRename, {"Error filing message.", Then::BoxActionMenu}},
    {Location::PurgeMessage, {"Error purging file.", Then::BoxActionMenu}},
};

// Any other operation (among them starting EDITOR to modify a message or for forward
// comments, and returning to the main program) has no message and goes back to the main
// program.
Outcome OutcomeOf(Location location) {
  for (const OutcomeRow& row : kOutcomes)
    if (row.location == location) return row.outcome;
  return {nullptr, Then::ReturnToMain};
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
  d.SetColour(kit::Black, kit::White);
  if (std::optional<std::string> message = kit::ErrorMessage(kit::Program::Boxer, code)) {
    d.Locate(1, 1);
    d.Print(*message, true);
    d.SetColour(kit::BrightWhite, kit::Black);
    d.NewLine();
    return;
  }
  kit::UnexpectedErrorBox(state.host, kit::Program::Boxer, code, static_cast<int>(location));
  state.unexpectedBoxShown = true;
  d.SetColour(kit::BrightWhite, kit::Black);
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
    kit::PrintColoured(host, outcome.message, kit::BrightWhite, kit::Black);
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
