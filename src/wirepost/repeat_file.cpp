#include "wirepost/repeat_file.h"

#include "host/files/dos_error.h"
#include "kit/errors.h"
#include "kit/screen.h"

namespace wirepost {

namespace {

std::string RepeatFilePath(const WirepostState& state) {
  return state.record.systemPath + kRepeatFileName;
}

}  // namespace

void KeepRepeat(WirepostState& state, const RepeatNote& note) {
  auto& host = state.host;
  const std::string path = RepeatFilePath(state);
  try {
    host.fs.WriteFileAtomically(path, NoteText(note) + "\r\n", host::kNewFileMode);
  } catch (const host::DosError& e) {
    // Unattended, nobody may read it; but whoever comes back learns why the repeat stopped.
    kit::OneLineMessageScreen(host,
                              path + " cannot be written: " + kit::FailureWords(e.code) + ".");
    kit::PrintAt(host, 2, 1, "This connection is the last of the repeat.", kit::BrightWhite,
                 kit::Black);
    host.screen.Present(host.display);
    kit::Pause(host, 3);
    EndRepeat(state);
  }
}

bool RepeatNoted(WirepostState& state) {
  return state.host.fs.Exists(RepeatFilePath(state));
}

std::optional<RepeatNote> ReadRepeat(WirepostState& state) {
  try {
    auto file = state.host.fs.Open(RepeatFilePath(state), host::OpenMode::Input);
    std::string line;
    const bool read = file->ReadLine(line);
    file->Close();
    return read ? ParseNote(line) : std::nullopt;
  } catch (const host::DosError&) {
    return std::nullopt;  // a note that cannot be read is none: the main menu follows
  }
}

void EndRepeat(WirepostState& state) {
  auto& fs = state.host.fs;
  const std::string path = RepeatFilePath(state);
  try {
    if (fs.Exists(path)) fs.Kill(path);
  } catch (const host::DosError&) {
    // Left behind, it is ended again by the next start that is no hand-back from WPOST.
  }
}

}  // namespace wirepost
