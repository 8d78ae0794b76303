#include <string>

#include "kit/diskswap.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "wirepost/error_handler.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

struct Launcher {
  const char* programFile;
  const char* program;
  bool configuration;
};

// Asks for the utility disk while the program file is missing; F10 gives up.
Screen Launch(WirepostState& state, const Launcher& launcher) {
  auto& host = state.host;
  for (;;) {
    host.fs.CloseAll();
    state.missingFlag = !host.programs.ProgramFileExists(launcher.programFile);
    if (!state.missingFlag) {
      AtLocation(Location::ChainLauncher,
                 [&] { kit::ChainTo(host, state.record, launcher.program); });
      return Screen::MainMenu;  // ChainTo returns only by failing
    }
    state.missingFlag = false;
    if (kit::AskUtilityDisk(host, kit::Program::Wirepost)) {
      state.fieldExit = kit::FieldExit::F10;
      // Without a configured drive or a sign-on there is no main menu to return to.
      if (launcher.configuration &&
          (state.record.systemDrive.empty() || state.record.entryAction.empty()))
        throw kit::EndProgram{0};
      state.fieldExit = kit::FieldExit::Next;
      return Screen::MainMenu;
    }
  }
}

}  // namespace

Screen UtilityLaunch(WirepostState& state) {
  return Launch(state, {"UTILITY.EXE", "UTILITY", false});
}

Screen OtherLaunch(WirepostState& state) {
  return Launch(state, {"OTHER.EXE", "OTHER", false});
}

Screen ConfigLaunch(WirepostState& state) {
  return Launch(state, {"CONFIG.EXE", "CONFIG", true});
}

}  // namespace wirepost
