/*
 * Starts other programs in two ways. ChainTo and RunProgram replace this process through Replace,
 * and return to the caller only by an exception. ShellCommand runs a child through RunChild and
 * waits for its exit status. Both ways suspend the screen before the start and resume it if this
 * process carries on. A program that cannot be started is reported as a DosError with the
 * file-not-found code.
 */
#include "host/exec_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/dos_error.h"

extern char** environ;

namespace host {
namespace {

constexpr const char* kChainVariable = "WIREPOST_CHAIN";
constexpr const char* kMessageFileVariable = "WIREPOST_MESSAGE_FILE";

bool IsRunnable(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because a directory can pass the X_OK check too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

DosError CannotStart(const std::string& path, int err) {
  return DosError(dos::kFileNotFound, path + ": " + std::strerror(err));
}

// This process's environment without the chain record, for a child.
std::vector<std::string> EnvironmentWithoutChain() {
  std::vector<std::string> env;
  // With the "=" in the prefix, a variable whose name merely begins the same way is kept.
  const std::string prefix = std::string(kChainVariable) + "=";
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  return env;
}

// The pointers lead into the strings of texts, which must stay alive and unchanged until the exec.
// The closing null ends the list for it.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// SIGINT and SIGQUIT ignored while a child has the terminal: Ctrl-C is the child's.
class IgnoreInterrupts {
 public:
  // The previous handling is saved here and put back by the destructor, also when RunChild leaves
  // by an exception.
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInt_ {
  }, oldQuit_{};
};

}  // namespace

std::string ExecPrograms::ExecutablePath(std::string_view dosName) const {
  std::string dir = settings_.programsDir.empty() ? "." : settings_.programsDir;
  if (dir.back() != '/') dir += '/';
  return dir + HostProgramName(dosName);
}

bool ExecPrograms::ProgramFileExists(std::string_view dosFileName) {
  return IsRunnable(ExecutablePath(dosFileName));
}

void ExecPrograms::ChainTo(std::string_view program, const std::string& chainRecord,
                           const std::string& messageHostPath) {
  const std::string path = ExecutablePath(program);
  // Checked before the environment is touched, so a missing program leaves both variables as they
  // were.
  if (!IsRunnable(path)) throw CannotStart(path, ENOENT);
  setenv(kChainVariable, chainRecord.c_str(), 1);
  // An empty path removes the variable, so the next program does not inherit an older value.
  if (messageHostPath.empty())
    unsetenv(kMessageFileVariable);
  else
    setenv(kMessageFileVariable, messageHostPath.c_str(), 1);
  Replace(path, HostProgramName(program));
}

void ExecPrograms::RunProgram(std::string_view program, const std::vector<std::string>& arguments) {
  const std::string path = ExecutablePath(program);
  if (!IsRunnable(path)) throw CannotStart(path, ENOENT);
  // Without these two variables the program starts on its own, not as the next link of a chain.
  unsetenv(kChainVariable);
  unsetenv(kMessageFileVariable);
  Replace(path, HostProgramName(program), arguments);
}

void ExecPrograms::Replace(const std::string& path, const std::string& name,
                           const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {name};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(args);
  // A successful exec throws away whatever stdio still holds in its buffers, so all streams are
  // written out first.
  std::fflush(nullptr);
  screen_.Suspend();
  execv(path.c_str(), argv.data());
  // execv returns only on failure; errno is kept before Resume can change it.
  const int err = errno;
  screen_.Resume();
  // This process goes on running, so programs it starts later must not find the record of the
  // failed chain.
  unsetenv(kChainVariable);
  throw CannotStart(path, err);
}

// With no arguments this runs the user's shell, or /bin/sh when SHELL is unset or not runnable. A
// first argument containing a slash is used as a host path; any other is looked up in the programs
// directory.
int ExecPrograms::ShellCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    const char* shell = std::getenv("SHELL");
    std::string path = shell && *shell ? shell : "";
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

int ExecPrograms::RunChild(const std::string& path, const std::vector<std::string>& argv) {
  // Everything the child needs is made before the fork: after it only async-signal-safe
  // calls are allowed.
  std::vector<std::string> args = argv, env = EnvironmentWithoutChain();
  std::vector<char*> argp = Pointers(args), envp = Pointers(env);
  int report[2];  // the child writes its exec errno here; close-on-exec makes success silent
  if (pipe2(report, O_CLOEXEC) != 0) throw CannotStart(path, errno);

  std::fflush(nullptr);
  IgnoreInterrupts ignore;
  screen_.Suspend();
  const pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across an exec, so the child puts back the default handling
    // before it starts the program.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGQUIT, &dfl, nullptr);
    sigaction(SIGPIPE, &dfl, nullptr);
    close(report[0]);
    execve(path.c_str(), argp.data(), envp.data());
    const int err = errno;
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // _exit skips the exit handlers and stdio buffers copied from the parent, which are the
    // parent's to run and flush.
    _exit(127);
  }
  const int forkErr = errno;
  // The parent must drop its own write end, or the read below would never see the end of the pipe.
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    screen_.Resume();
    throw CannotStart(path, forkErr);
  }
  int childErr = 0;
  ssize_t got;
  do {
    // This waits until the exec succeeds and closes the pipe, giving 0 bytes, or until the child's
    // errno arrives.
    got = read(report[0], &childErr, sizeof childErr);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  // The child is waited for even when its exec failed, so that it does not remain as a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  screen_.Resume();
  if (got == static_cast<ssize_t>(sizeof childErr)) throw CannotStart(path, childErr);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child killed by signal 9 returns 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace host
