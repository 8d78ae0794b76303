/*
 * Checks each requested program against `installed`, under the name HostProgramName gives it, and
 * keeps a record the test can read afterwards. Chains and runs leave by an exception either way,
 * while a shell command returns a status.
 */
#include "host/testing/recording_programs.h"

#include "host/files/dos_error.h"

namespace host {

bool RecordingPrograms::ProgramFileExists(std::string_view dosFileName) {
  ++checks;
  // The hook runs before the lookup, so a change it makes to `installed` counts for this very
  // check.
  if (onCheck) onCheck(dosFileName);
  return installed.count(HostProgramName(dosFileName)) > 0;
}

void RecordingPrograms::ChainTo(std::string_view program, const std::string& chainRecord,
                                const std::string& messageHostPath) {
  // Thrown before recording, so `starts` lists no program that was missing.
  if (!installed.count(HostProgramName(program))) throw DosError(dos::kFileNotFound);
  starts.push_back({"chain", std::string(program), chainRecord, messageHostPath, {}});
  // This throws a copy; the record itself stays in `starts`.
  throw starts.back();
}

void RecordingPrograms::RunProgram(std::string_view program,
                                   const std::vector<std::string>& arguments) {
  if (!installed.count(HostProgramName(program))) throw DosError(dos::kFileNotFound);
  starts.push_back({"run", std::string(program), "", "", arguments});
  throw starts.back();
}

int RecordingPrograms::ShellCommand(const std::vector<std::string>& argv) {
  // Recorded before the check, so a command that then fails as not found is listed too.
  shellCommands.push_back(argv);
  if (!argv.empty() && !installed.count(HostProgramName(argv[0])))
    throw DosError(dos::kFileNotFound);
  return onShell ? onShell(argv) : 0;
}

std::optional<std::string> RecordingPrograms::FindHostProgram(std::string_view name) {
  auto found = hostPrograms.find(std::string(name));
  if (found == hostPrograms.end()) return std::nullopt;
  return found->second;
}

}  // namespace host
