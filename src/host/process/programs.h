// Starting other programs by their DOS names: WIREPOST -> `wirepost` in the program
// directory, and so on for BOXER, QUILL, WPOST, EDITOR, COMPOSE, COMPOSE1, UTILITY, OTHER and
// CONFIG.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Screen;

class Programs {
 public:
  virtual ~Programs() = default;
  // Whether the program file ("UTILITY.EXE", "COMPOSE1.COM") is there and can be run.
  virtual bool ProgramFileExists(std::string_view dosFileName) = 0;
  // Replaces this program by the named one, handing over the chain record (the environment
  // variable WIREPOST_CHAIN) and, when not empty, the host path of the message file
  // (WIREPOST_MESSAGE_FILE). Returns only by throwing DosError when the start fails.
  virtual void ChainTo(std::string_view program, const std::string& chainRecord,
                       const std::string& messageHostPath) = 0;
  // Replaces this program by the named one with no chain record, giving it the arguments.
  virtual void RunProgram(std::string_view program, const std::vector<std::string>& arguments) = 0;
  // Runs a program with arguments as a child, with the terminal handed over, and waits for
  // it. An empty argv runs the user's shell interactively. Returns the exit status; throws
  // DosError when the program cannot be started.
  virtual int ShellCommand(const std::vector<std::string>& argv) = 0;
  // The host path of a program of the desktop (not of the suite), such as the viewer
  // "run-mailcap": the first executable of that name in the directories of PATH, or nothing.
  virtual std::optional<std::string> FindHostProgram(std::string_view name) = 0;
};

// The host executable name of a DOS program name ("COMPOSE1.COM" or "COMPOSE1" ->
// "compose1").
std::string HostProgramName(std::string_view dosName);

// The chain record travels in the environment: in WIREPOST_CHAIN and, for a record longer than
// one variable may be (the kernel takes at most 128 kB a string, and a whole scan table's
// names come near that), in WIREPOST_CHAIN_2, WIREPOST_CHAIN_3 and so on after it.
// Puts the record there for the program started next, replacing any earlier one.
void PutChainRecord(const std::string& record);
// Removes every piece of a chain record from the environment.
void DropChainRecord();
// Whether an environment entry ("NAME=value") is a piece of a chain record.
bool IsChainRecordEntry(std::string_view entry);
// Reads the chain record this process was started with and removes it from the environment,
// so that nothing started later inherits it.
std::optional<std::string> TakeChainRecord();

}  // namespace host
