#include "quill/quill.h"

#include "kit/diskswap.h"
#include "kit/errors.h"
#include "kit/program.h"

namespace quill {

namespace {

// Every failure but a missing COMMON.PAR: the box, any key, then on to the return to COMPOSE.
void UnexpectedError(QuillState& state, int code, Location location) {
  kit::UnexpectedErrorBox(state.host, kit::Program::Quill, code, static_cast<int>(location));
}

// False when COMMON.PAR was short (reported); a missing one ends the program.
bool ReceiveHandoffFile(QuillState& state) {
  try {
    kit::ReadHandoffFile(state.host, state.record);
    return true;
  } catch (const host::DosError& error) {
    if (error.code != host::dos::kInputPastEnd) {
      state.host.display.Print("ILLEGAL ACCESS", true);
      throw kit::EndProgram{1};
    }
    UnexpectedError(state, error.code, Location::ReadHandoffFile);
    return false;
  }
}

bool ProgramFileMissing(QuillState& state, const char* file) {
  state.host.fs.CloseAll();
  state.missingFlag = !state.host.programs.ProgramFileExists(file);
  bool missing = state.missingFlag;
  state.missingFlag = false;
  return missing;
}

// Only F10 at the utility-disk prompt skips COMPOSE1.
void RunCompose1(QuillState& state) {
  while (ProgramFileMissing(state, "COMPOSE1.COM")) {
    if (kit::AskUtilityDisk(state.host, kit::Program::Quill)) {
      state.abandoned = false;
      return;
    }
  }
  try {
    state.host.programs.ShellCommand(Compose1Command(state.record));
  } catch (const host::DosError& error) {
    UnexpectedError(state, error.code, Location::RunCompose1);
    return;
  }
  state.record.callerMode = "QUILL";
}

// Nothing leaves here but COMPOSE starting: the program disk has to come back.
[[noreturn]] void ReturnToCompose(QuillState& state) {
  for (;;) {
    while (ProgramFileMissing(state, "COMPOSE.EXE")) {
      if (kit::AskProgramDisk(state.host)) state.abandoned = false;
    }
    try {
      kit::ChainTo(state.host, state.record, "COMPOSE");
    } catch (const host::DosError& error) {
      UnexpectedError(state, error.code, Location::ChainCompose);
    }
  }
}

}  // namespace

std::vector<std::string> Compose1Command(const kit::HandoffRecord& record) {
  return {"COMPOSE1", record.boxName, record.dataPath + "\\"};
}

void RunQuill(QuillState& state) {
  if (ReceiveHandoffFile(state)) RunCompose1(state);
  ReturnToCompose(state);
}

}  // namespace quill
