#include "wirepost/startup.h"

#include "kit/keys.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/error_handler.h"
#include "wirepost/repeat_file.h"

namespace wirepost {

namespace {

// A failed or short COMMON.PAR is a start without a hand-off: what was read stays. True when
// COMMON.PAR was read whole (a program outside the suite handed back).
bool ReceiveHandoffFile(WirepostState& state) {
  try {
    kit::ReadHandoffFile(state.host, state.record);
    return true;
  } catch (const host::DosError&) {
    return false;
  }
}

void ReadParameters(WirepostState& state) {
  AtLocation(Location::OpenParameterFile, [&] {
    kit::CreateParameterFileIfMissing(state.host, state.record.systemPath);
    state.params = kit::ReadParameterFile(state.host, state.record.systemPath, 50);
  });
  state.record.systemDrive = state.params.Line(kit::param::kSystemDrive);
  state.record.printerPort = state.params.Line(kit::param::kPrinterNumber);
}

void MissingDefinition(WirepostState& state, const char* what) {
  auto& d = state.host.display;
  d.Print("You did not define your ");
  d.SetColour(kit::Yellow);
  d.Print(what, true);
  d.SetColour(kit::White);
}

// Writes the check's messages from the top line down; true when everything needed is there.
bool ParametersConfigured(WirepostState& state) {
  auto& d = state.host.display;
  if (state.record.systemDrive.empty()) {
    d.Print("Parameters have not been Configured.", true);
    d.Print("Or Invalid System Drive Specified.", true);
    return false;
  }
  bool configured = true;
  if (state.params.Line(kit::param::kUserName).empty()) {
    MissingDefinition(state, "WIREPOST USER NAME ");
    configured = false;
  }
  if (state.params.Line(kit::param::kPassword).empty()) {
    MissingDefinition(state, "WIREPOST PASSWORD");
    configured = false;
  }
  return configured;
}

// F10 ends the program without clearing the screen; the terminal is given back over it all
// the same, so what the check wrote is printed again, line by line, on the normal screen.
void KeepCheckOnExit(host::Host& host) {
  int last = host::kRows;
  while (last > 0 && host.display.RowText(last).find_first_not_of(' ') == std::string::npos) --last;
  for (int row = 1; row <= last; ++row) {
    std::string line = host.display.RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    host.screen.PrintOnExit(line);
  }
}

// The main program is of no use until the configuration program has written what is missing.
Screen ConfigurationChoice(WirepostState& state) {
  auto& d = state.host.display;
  d.NewLine();
  d.Print("Press [RETURN] To Return To Configuration or [F10] to Exit.", true);
  d.Print(kit::DoubleRule(59), true);
  for (;;) {
    std::string key = state.host.ReadKey();
    if (kit::IsChar(key, '\r')) return Screen::ConfigLaunch;
    if (kit::IsFunctionKey(key, 10)) {
      KeepCheckOnExit(state.host);
      throw kit::EndProgram{0};
    }
  }
}

std::string DataPathOf(const WirepostState& state) {
  const std::string& directory = state.params.Line(kit::param::kSystemDirectory);
  if (directory.empty()) return state.record.systemDrive + ":";
  return state.record.systemDrive + ":\\" + directory;
}

}  // namespace

std::string WithTrailingBackslash(std::string path) {
  if (path.size() > 3 && path.back() != '\\') path += '\\';
  return path;
}

Screen StartUp(WirepostState& state) {
  auto& record = state.record;
  if (record.systemPath.empty()) record.systemPath = state.commandLine;
  record.systemPath = WithTrailingBackslash(record.systemPath);
  const bool handedBack = ReceiveHandoffFile(state);
  ReadParameters(state);
  state.host.display.Clear();
  if (!ParametersConfigured(state)) return ConfigurationChoice(state);
  record.dataPath = DataPathOf(state);
  // WPOST hands back each session of the repeating check for mail, whose file says what
  // follows; any other start ends a repeat left behind.
  if (RepeatNoted(state)) {
    if (handedBack && !record.entryAction.empty()) return Screen::RepeatedConnection;
    EndRepeat(state);
  }
  if (!record.entryAction.empty()) return Screen::MainMenuSignedOn;
  state.decodedPassword = kit::DecodePassword(state.params.Line(kit::param::kPassword),
                                              state.host.settings.passwordOffset);
  return Screen::Login;
}

}  // namespace wirepost
