/*
 * Runs the command kept in the parameter file and goes back to the main menu whatever came of it.
 * RunOther makes sure of the record, reads the line and hands it to Connect, which splits it into
 * words, finds the program and runs it. Connect reports its failures as notices and simply
 * returns, so each way through RunOther ends in ReturnToMain.
 */
#include "outside/other/other.h"

#include "host/process/environment.h"
#include "kit/errors.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "outside/common/chain_on.h"
#include "outside/common/command_words.h"
#include "outside/common/handoff_check.h"
#include "outside/common/notice.h"

namespace other {

namespace {

constexpr const char* kTitle = "CONNECT TO OTHER SYSTEM";

[[noreturn]] void ReturnToMain(host::Host& host, const kit::HandoffRecord& record) {
  outside::ChainOn(host, kTitle, record, "WIREPOST");
}

// What the command line of line 7 says, or why it cannot be run (a notice is due).
void Connect(host::Host& host, const std::string& line, const std::string& parameterFile) {
  // There are two kinds of failure here: no list at all means a quote left open, while an empty
  // list or an empty first word means no command is set up. The notice tells them apart by whether
  // words holds a value.
  auto words = outside::SplitCommandWords(line);
  if (!words || words->empty() || (*words)[0].empty()) {
    outside::ShowNotice(
        host, kTitle,
        {words ? "No other system is set up: line 7 of " + parameterFile + " is empty."
               : "The other-system command has a quote that is not closed:",
         words ? "Give its command (for example ssh you@host.example.org) in Configuration "
                 "(F9 of the main menu)."
               : line});
    return;
  }
  // A bare name is a program on PATH (the suite's own start looks in its program directory).
  std::vector<std::string> argv = *words;
  // "ssh" is looked up on PATH and replaced by what is found, while "/usr/bin/ssh" holds a slash
  // and is used as it stands.
  if (argv[0].find('/') == std::string::npos) {
    auto found = host::FindOnPath(argv[0]);
    if (!found) {
      outside::ShowNotice(host, kTitle, {"The program " + argv[0] + " was not found on PATH."});
      return;
    }
    argv[0] = *found;
  }
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.Clear();
  // The suite's files are closed before the other program takes over the terminal.
  host.fs.CloseAll();
  int status;
  try {
    status = host.programs.ShellCommand(argv);
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {"The program " + (*words)[0] + " could not be started:", error.what()});
    return;
  }
  // 127 is the shell's usual status for a command not found, so it is tested before the other
  // non-zero ones.
  if (status == 127)
    outside::ShowNotice(host, kTitle, {"The program " + (*words)[0] + " was not found."});
  else if (status != 0)
    outside::ShowNotice(host, kTitle,
                        {"The connection ended with status " + std::to_string(status) + "."});
}

}  // namespace

void RunOther(host::Host& host, const std::optional<kit::HandoffRecord>& received) {
  const kit::HandoffRecord record = outside::RequireDataPath(host, received);
  const std::string parameterFile = kit::ParameterFilePath(record.systemPath);
  std::string line;
  try {
    line = kit::ReadParameterFile(host, record.systemPath, kit::kParameterLinesKept)
               .Line(kit::param::kOtherSystem);
  } catch (const host::DosError& error) {
    auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
    outside::ShowNotice(host, kTitle,
                        {"The parameter file " + parameterFile + " cannot be read: " +
                         (name ? *name : "ERROR " + std::to_string(error.code)) + "."});
    ReturnToMain(host, record);
  }
  Connect(host, line, parameterFile);
  ReturnToMain(host, record);
}

}  // namespace other
