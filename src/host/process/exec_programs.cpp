/*
 * Starts programs in two ways: by replacing this process, or by running a child and waiting for
 * it. ChainTo and RunProgram settle what the next program inherits through the environment and
 * then go through Replace, which comes back only as an exception. ShellCommand goes through
 * RunChild, which filters the chain record out of a copy of the environment and returns the
 * child's status. Either way the screen is suspended before the start and resumed if control
 * returns here.
 */
#include "host/process/exec_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/files/dos_error.h"
#include "host/process/environment.h"
#include "host/process/process.h"

extern char** environ;

namespace host {
namespace {

constexpr const char* kMessageFileVariable = "WIREPOST_MESSAGE_FILE";

bool IsRunnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

DosError CannotStart(const std::string& path, int err) {
  return DosError(dos::kFileNotFound, path + ": " + std::strerror(err));
}

// This process's environment without the chain record, for a child.
std::vector<std::string> EnvironmentWithoutChain() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (!IsChainRecordEntry(*e)) env.emplace_back(*e);
  return env;
}

// The pointers lead into texts, which must stay alive and unchanged while they are in use; the
// closing null ends the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string ExecPrograms::ExecutablePath(std::string_view dosName) const {
  std::string dir = settings_.programsDir.empty() ? "." : settings_.programsDir;
  // "/opt/wp" and "/opt/wp/" lead to the same path.
  if (dir.back() != '/') dir += '/';
  return dir + HostProgramName(dosName);
}

bool ExecPrograms::ProgramFileExists(std::string_view dosFileName) {
  return IsRunnable(ExecutablePath(dosFileName));
}

void ExecPrograms::ChainTo(std::string_view program, const std::string& chainRecord,
                           const std::string& messageHostPath) {
  const std::string path = ExecutablePath(program);
  // Checked before the environment is touched, so that a refused program leaves it as it was.
  if (!IsRunnable(path)) throw CannotStart(path, ENOENT);
  PutChainRecord(chainRecord);
  // Unset when there is no message file, or the next program would inherit a value left from an
  // earlier start.
  if (messageHostPath.empty())
    unsetenv(kMessageFileVariable);
  else
    setenv(kMessageFileVariable, messageHostPath.c_str(), 1);
  Replace(path, HostProgramName(program));
}

void ExecPrograms::RunProgram(std::string_view program, const std::vector<std::string>& arguments) {
  const std::string path = ExecutablePath(program);
  if (!IsRunnable(path)) throw CannotStart(path, ENOENT);
  DropChainRecord();
  unsetenv(kMessageFileVariable);
  Replace(path, HostProgramName(program), arguments);
}

void ExecPrograms::Replace(const std::string& path, const std::string& name,
                           const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {name};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(args);
  // Exec discards unwritten stdio buffers along with the old process image.
  std::fflush(nullptr);
  screen_.Suspend();
  execv(path.c_str(), argv.data());
  // Reached only when execv has failed; errno is saved before Resume can change it.
  const int err = errno;
  screen_.Resume();
  // This process goes on after all, so a record meant for the next program must not linger.
  DropChainRecord();
  throw CannotStart(path, err);
}

int ExecPrograms::ShellCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    const char* shell = std::getenv("SHELL");
    std::string path = shell && *shell ? shell : "";
    // Also the way out when SHELL is unset, empty or names something that cannot be run.
    if (!IsRunnable(path)) path = "/bin/sh";
    return RunChild(path, {path});
  }
  const std::string path =
      argv[0].find('/') != std::string::npos ? argv[0] : ExecutablePath(argv[0]);
  if (!IsRunnable(path)) throw CannotStart(path, ENOENT);
  std::vector<std::string> args = argv;
  if (argv[0].find('/') == std::string::npos) args[0] = HostProgramName(argv[0]);
  return RunChild(path, args);
}

std::optional<std::string> ExecPrograms::FindHostProgram(std::string_view name) {
  return FindOnPath(name);
}

int ExecPrograms::RunChild(const std::string& path, const std::vector<std::string>& argv) {
  // Has to outlive the start below, because options holds just its address.
  const std::vector<std::string> env = EnvironmentWithoutChain();
  ChildOptions options;
  options.argv = argv;
  options.path = path;
  options.environment = &env;

  std::fflush(nullptr);
  InterruptsIgnored ignore;  // Ctrl-C is the child's while it has the terminal
  screen_.Suspend();
  Child child;
  if (const int err = child.Start(options)) {
    screen_.Resume();
    throw CannotStart(path, err);
  }
  const ChildEnd end = child.Wait();
  screen_.Resume();
  return end.ShellStatus();
}

}  // namespace host
