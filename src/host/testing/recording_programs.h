// A Programs for tests: records every start instead of making it. ChainTo and RunProgram end
// the calling program, so they throw ProgramStarted once recorded.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/process/programs.h"

namespace host {

struct ProgramStarted {
  std::string how;  // "chain" or "run"
  std::string program;
  std::string chainRecord;
  std::string messageHostPath;
  std::vector<std::string> arguments;  // of a run
};

class RecordingPrograms : public Programs {
 public:
  bool ProgramFileExists(std::string_view dosFileName) override;
  void ChainTo(std::string_view program, const std::string& chainRecord,
               const std::string& messageHostPath) override;
  void RunProgram(std::string_view program, const std::vector<std::string>& arguments) override;
  int ShellCommand(const std::vector<std::string>& argv) override;
  // Looked up in hostPrograms.
  std::optional<std::string> FindHostProgram(std::string_view name) override;

  // Host names of the programs that are "installed" (ProgramFileExists and starts succeed).
  std::set<std::string> installed;
  // Called, when set, for every ProgramFileExists; may change `installed` (the user swapping
  // disks).
  std::function<void(std::string_view)> onCheck;
  std::function<int(const std::vector<std::string>&)> onShell;
  // Programs of the desktop "on PATH": name -> host path. A shell command naming the path
  // runs when the name is also in `installed`.
  std::map<std::string, std::string> hostPrograms;
  std::vector<ProgramStarted> starts;
  std::vector<std::vector<std::string>> shellCommands;
  int checks = 0;
};

}  // namespace host
