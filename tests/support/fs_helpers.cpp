/*
 * Gives file tests control over error codes, modification times, entry ages and the user they run
 * as. System calls that fail in the parent mostly surface as std::runtime_error.
 */
#include "support/fs_helpers.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

#include "host/files/dos_error.h"
#include "host/files/entry_age.h"

namespace testing_support {

int DosCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const host::DosError& e) {
    return e.code;
  }
  return 0;
}

void SetLocalMtime(const std::string& hostPath, int year, int month, int day, int hour, int minute,
                   int second) {
  // tm counts years from 1900 and months from 0, so January 1988 is 88 and 0. With tm_isdst at -1,
  // mktime works out summer time itself.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  if (utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0)
    throw std::runtime_error("utimensat failed on " + hostPath);
}

void WaitUntilNewerThan(const std::string& directory, const std::string& hostPath) {
  host::EntryAge made;
  if (!host::AgeOf(hostPath, made)) throw std::runtime_error("cannot examine " + hostPath);
  // A probe whose name starts with a dot, which no search lists.
  const std::string probe = directory + "/.age-probe";
  // The probe is made anew each round, a millisecond apart, until its age is strictly later than
  // that of hostPath.
  for (;;) {
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("cannot make " + probe);
    close(fd);
    host::EntryAge now;
    const bool seen = host::AgeOf(probe, now);
    unlink(probe.c_str());
    if (seen && made < now) return;
    usleep(1000);
  }
}

int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // Groups go first and the user id last: once the process is no longer root it may not change
      // its groups.
      if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
          setresuid(kNobody, kNobody, kNobody) != 0)
        _exit(126);
    }
    int result = 125;
    try {
      result = body();
    } catch (...) {
    }
    // _exit keeps the child from running the parent's exit handlers and flushing its copied
    // buffers.
    _exit(result);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child killed by a signal also gives -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 126) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testing_support
