/*
 * Opens a printer as one of two things, picked by the setting: a shell command fed through a pipe,
 * or a path on the host file system. Both come back as an append-mode DosFile that is given the
 * caller's registry, and a failure to open is thrown as kDeviceUnavailable. For a pipe the object
 * keeps the command's process id, so that the exit status can decide whether the job succeeded.
 */
#include "host/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_errno.h"

extern char** environ;

namespace host {
namespace {

// A print job piped into a command; closing the pipe ends the job and waits for the command.
class PrinterPipe : public HostFile {
 public:
  PrinterPipe(int fd, pid_t pid, std::string command, std::shared_ptr<OpenFiles> registry)
      : HostFile(fd, OpenMode::Append, std::move(command), true, std::move(registry)), pid_(pid) {}
  // Closes here because a virtual call made from the base destructor would no longer reach this
  // class's AfterClose, and the command would go unwaited.
  ~PrinterPipe() override {
    try {
      Close();
    } catch (const DosError&) {
      // Dropped without a Close: the failure has nobody to go to.
    }
  }

 protected:
  int AfterClose() override {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) return dos::kDeviceFault;
    }
    // Exit status 0 gives 0; status 1, or death by a signal, gives kDeviceFault.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : dos::kDeviceFault;
  }

 private:
  pid_t pid_;
};

std::unique_ptr<DosFile> OpenPipe(const std::string& command, std::shared_ptr<OpenFiles> registry) {
  int fds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and never see its end.
  if (pipe2(fds, O_CLOEXEC) != 0) throw HostError(dos::kDeviceUnavailable, errno, command);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // What the command says (lp's request number) would land on the screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Must follow the open above: descriptor 2 copies whatever 1 is at this step.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so these are put back to their defaults for the
  // command.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string shell = "/bin/sh", name = "sh", flag = "-c";
  char* argv[] = {name.data(), flag.data(), const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = 0;
  int err = posix_spawn(&pid, shell.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (err != 0) {
    close(fds[1]);
    throw HostError(dos::kDeviceUnavailable, err, command);
  }
  return std::make_unique<PrinterPipe>(fds[1], pid, command, std::move(registry));
}

std::unique_ptr<DosFile> OpenHostFile(const std::string& path,
                                      std::shared_ptr<OpenFiles> registry) {
  // Non-blocking, so that a FIFO nobody reads fails at once instead of hanging the open.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) throw HostError(dos::kDeviceUnavailable, errno, path);
  int flags = fcntl(fd, F_GETFL);
  // Back to blocking, so that a later write waits for a slow device instead of failing with
  // EAGAIN.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<HostFile>(fd, OpenMode::Append, path, true, std::move(registry));
}

}  // namespace

std::unique_ptr<DosFile> OpenPrinter(int n, const std::string& setting,
                                     std::shared_ptr<OpenFiles> registry) {
  if (setting.empty() || setting == "|")
    throw DosError(dos::kDeviceUnavailable, "LPT" + std::to_string(n) + " is not installed");
  // "|lp -s" runs "lp -s"; a lone "|" was refused above as an empty command.
  if (setting[0] == '|') return OpenPipe(setting.substr(1), std::move(registry));
  return OpenHostFile(setting, std::move(registry));
}

}  // namespace host
