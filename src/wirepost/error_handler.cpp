#include "wirepost/error_handler.h"

#include <optional>
#include <string>

#include "kit/errors.h"
#include "kit/program.h"
#include "kit/screen.h"

namespace wirepost {

namespace {

// The parameter file is the one failure that ends the program after its own prompt.
[[noreturn]] void ParameterFileFailure(WirepostState& state) {
  auto& d = state.host.display;
  d.Print("Error Opening Parameter File");
  d.Locate(3, 1);
  kit::PrintColoured(state.host, "PRESS ", kit::White, kit::Black);
  kit::PrintColoured(state.host, "SPACE BAR", kit::Black, kit::White);
  kit::PrintColoured(state.host, " TO CONTINUE.", kit::White, kit::Black);
  kit::WaitForKey(state.host);
  throw kit::EndProgram{1};
}

[[noreturn]] void WpostStartFailure(WirepostState& state) {
  // COMMON.PAR was written for WPOST alone: left behind, it would let the next start of the
  // main program skip the password.
  try {
    if (state.host.fs.Exists(kit::kHandoffFileName)) state.host.fs.Kill(kit::kHandoffFileName);
  } catch (const host::DosError&) {
  }
  static constexpr const char* kMessage = "ERROR IN CHAIN TO [WPOST]";
  state.host.Beep();
  state.host.display.Print(kMessage);
  // The program ends at once: the terminal is given back over the screen, so the message is
  // printed again after it.
  state.host.screen.PrintOnExit(kMessage);
  throw kit::EndProgram{1};
}

// The log operations that replace the code's message, and where each carries on.
struct LogOutcome {
  std::optional<std::string> message;
  Screen next;
};

LogOutcome OutcomeOf(Location location, std::optional<std::string> codeMessage) {
  switch (location) {
    case Location::OpenActivityLogToShow:
    case Location::OpenActivityLogToPrint:
      return {"Activity Log Not Found.", Screen::LogMenu};
    case Location::CreateStatusLogToShow:
      return {codeMessage, Screen::LogMenu};
    case Location::OpenStatusLogToShow:
      return {"Status Log Not Found.", Screen::MainMenu};
    case Location::OpenStatusLogToPrint:
      return {"Status Log Not Found.", Screen::LogMenu};
    default:
      return {codeMessage, Screen::MainMenu};
  }
}

}  // namespace

Screen ErrorHandler(WirepostState& state, int code, Location location) {
  auto& host = state.host;
  if (location == Location::StartWpost) WpostStartFailure(state);
  if (location == Location::OpenParameterFile) ParameterFileFailure(state);
  LogOutcome outcome = OutcomeOf(location, kit::ErrorMessage(kit::Program::Wirepost, code));
  if (outcome.message) {
    kit::OneLineMessageScreen(host, *outcome.message);
    kit::Pause(host, 4);
    host.display.SetColour(kit::BrightWhite, kit::Black);
  } else {
    kit::UnexpectedErrorBox(host, kit::Program::Wirepost, code, static_cast<int>(location));
  }
  if (outcome.next == Screen::LogMenu) {
    host.display.SetColour(kit::BrightWhite, kit::Black);
    host.display.Clear();
  }
  return outcome.next;
}

}  // namespace wirepost
