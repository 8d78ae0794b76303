// Program starts on the host: each DOS program name is an executable of the same name in lower
// case in the program directory, started with execv (no shell, no PATH search).
#pragma once

#include <string>
#include <vector>

#include "host/process/programs.h"
#include "host/settings.h"
#include "host/terminal/console.h"

namespace host {

class ExecPrograms : public Programs {
 public:
  ExecPrograms(const Settings& settings, Screen& screen) : settings_(settings), screen_(screen) {}

  bool ProgramFileExists(std::string_view dosFileName) override;
  void ChainTo(std::string_view program, const std::string& chainRecord,
               const std::string& messageHostPath) override;
  void RunProgram(std::string_view program, const std::vector<std::string>& arguments) override;
  // argv[0] names a program of the program directory (a name with "/" is taken as a host
  // path); the other arguments are handed over as they are, never through a shell.
  int ShellCommand(const std::vector<std::string>& argv) override;
  std::optional<std::string> FindHostProgram(std::string_view name) override;

  // The host executable a DOS program name starts.
  std::string ExecutablePath(std::string_view dosName) const;

 private:
  // Hands the terminal over and replaces this process; on failure takes the terminal back
  // and throws 53.
  [[noreturn]] void Replace(const std::string& path, const std::string& name,
                            const std::vector<std::string>& arguments = {});
  int RunChild(const std::string& path, const std::vector<std::string>& argv);

  const Settings& settings_;
  Screen& screen_;
};

}  // namespace host
