/*
 * Starts a helper program with posix_spawnp, collects the start of its standard error through a
 * pipe and waits for it to end. An empty argv, a failed pipe or a failed spawn returns with
 * `started` still false.
 */
#include "outside/common/host_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace outside {

namespace {

constexpr size_t kErrorLimit = 4096;

}  // namespace

ProcessOutcome RunQuietly(const std::vector<std::string>& argv) {
  ProcessOutcome outcome;
  if (argv.empty()) return outcome;
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the helper; the duplicate made as descriptor 2 stays
  // open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    outcome.errors = std::strerror(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

  // posix_spawnp takes pointers to writable text, so they point into this copy, which must outlive
  // the call.
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  pid_t pid = -1;
  const int err = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, the read loop below would never see the end of the
  // pipe.
  close(pipeFds[1]);
  if (err != 0) {
    close(pipeFds[0]);
    outcome.errors = std::string(argv[0]) + ": " + std::strerror(err);
    return outcome;
  }
  outcome.started = true;
  char buffer[1024];
  for (;;) {
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Read to the end so the program never blocks on a full pipe; keep only the start.
    if (outcome.errors.size() < kErrorLimit)
      outcome.errors.append(
          buffer, std::min(static_cast<size_t>(got), kErrorLimit - outcome.errors.size()));
  }
  close(pipeFds[0]);
  int status = 0;
  // A signal can interrupt the wait; trying again makes sure the helper's status is collected.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status))
    outcome.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    outcome.status = 128 + WTERMSIG(status);
  return outcome;
}

}  // namespace outside
