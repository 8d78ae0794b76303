/*
 * Lets the user's editor work on a scratch copy of a file and writes the result back only after
 * the editor exits with status 0 and the copy differs from the original. The editor's name comes
 * from ChooseEditor and its exit status is read the shell's way, since /bin/sh starts it. A Failed
 * outcome carries lines for a notice, the last of them saying that the file is as it was.
 */
#include "outside/common/edit_file.h"

#include "host/host_files.h"
#include "kit/errors.h"

namespace outside {

namespace {

EditOutcome Failed(std::vector<std::string> problem) {
  return {EditStatus::Failed, std::move(problem)};
}

// The shell gives 127 for a command it cannot find and 126 for one it cannot execute. Above 128
// the rest is the signal number, so 130 reads as signal 2.
std::string EditorEnding(const std::string& editor, int status) {
  const std::string quoted = "\"" + editor + "\"";
  if (status == 127) return "The editor " + quoted + " was not found.";
  if (status == 126) return "The editor " + quoted + " could not be run.";
  if (status > 128)
    return "The editor " + quoted + " was stopped by signal " + std::to_string(status - 128) + ".";
  return "The editor " + quoted + " ended with status " + std::to_string(status) + ".";
}

std::string ReasonOf(const host::DosError& error) {
  auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
  std::string reason = name ? *name : "ERROR " + std::to_string(error.code);
  if (*error.what()) reason += " (" + std::string(error.what()) + ")";
  return reason;
}

}  // namespace

std::string WithCrLfLineEnds(host::Host& host, const std::string& hostFile) {
  auto file = host.fs.Open(hostFile, host::OpenMode::Input);
  std::string text, line;
  while (file->ReadLine(line)) text += line + "\r\n";
  file->Close();
  return text;
}

EditOutcome EditWithUserEditor(host::Host& host, const std::string& hostFile,
                               const std::string& shownName, const EditorEnvironment& environment) {
  const std::string unchanged = "Nothing was saved: " + shownName + " is as it was.";
  auto editor = ChooseEditor(environment);
  if (!editor)
    return Failed({"No editor was found to write with.",
                   "Set VISUAL or EDITOR to the editor you use, for example EDITOR=nano.",
                   unchanged});
  try {
    host::ScratchDirectory scratch;
    const std::string copy = scratch.Path() + "/" + host::BaseName(hostFile);
    const bool existed = host::HostFileExists(hostFile);
    // A file that does not exist yet gets no copy, so the editor starts on a path with nothing
    // there.
    if (existed) host::CopyFileBytes(hostFile, copy);
    // Files the caller has open through host.fs do not stay open across an edit.
    host.fs.CloseAll();
    int status;
    // The inner catch gives a failed start its own sentence; without it the outer catch would
    // report a failed save.
    try {
      status = host.programs.ShellCommand(EditorCommand(*editor, copy));
    } catch (const host::DosError& error) {
      return Failed({"The editor could not be started: " + ReasonOf(error), unchanged});
    }
    if (status != 0) return Failed({EditorEnding(*editor, status), unchanged});
    // No copy means the editor quit without writing. A new file that was written counts as Saved
    // even when it is empty, as there is nothing to compare it with.
    if (!host::HostFileExists(copy) || (existed && host::SameFileBytes(hostFile, copy)))
      return {EditStatus::Unchanged, {}};
    host.fs.WriteFileAtomically(hostFile, WithCrLfLineEnds(host, copy),
                                host::FileModeOr(hostFile, 0600));
    return {EditStatus::Saved, {}};
  } catch (const host::DosError& error) {
    return Failed({"What the editor wrote could not be saved: " + ReasonOf(error), unchanged});
  }
}

}  // namespace outside
