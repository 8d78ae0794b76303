// Mails from a Maildir into an empty IN.BOX, in this process.
#include "wpost/receive_cost.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "outside/wpost/session/logs.h"
#include "outside/wpost/session/transfer.h"
#include "support/scratch_dir.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Drops every progress report, so that showing progress adds nothing to the measured time.
class Quiet : public wpost::Progress {
 public:
  void Working(std::string_view, int, int) override {}
  void Result(std::string_view, bool) override {}
};

// A drive C: made in `base`, removed at the end.
class ScratchDrive {
 public:
  // The settings are filled in before DosFs is built from them, and the Host comes last because it
  // is given `*dosfs`, which must exist by then.
  explicit ScratchDrive(const std::string& base) : scratch("wpost-bench", base) {
    settings.drives['C'] = root.string();
    // The default drive lies below the scratch root too, so both drives stay in the directory
    // under `base`.
    settings.defaultDriveRoot = (root / "default").string();
    settings.animationMs = 0;
    dosfs = std::make_unique<host::DosFs>(settings);
    host = std::make_unique<host::Host>(
        host::Host{display, screen, keys, clock, *dosfs, programs, settings});
  }
  // The order of the members matters: `root` is taken from `scratch` and `keys` from `clock`.
  // Being first, `scratch` is also destroyed last, after the host and the file system that use its
  // directory.
  testing_support::ScratchDir scratch;
  fs::path root = scratch.Path();
  host::Settings settings;
  host::Display display;
  host::MemoryScreen screen;
  host::FakeClock clock;
  host::ScriptKeyboard keys{clock};
  host::RecordingPrograms programs;
  std::unique_ptr<host::DosFs> dosfs;
  std::unique_ptr<host::Host> host;
};

// A Maildir with n small mails in new/, each with a Message-ID as real mail has (so that each
// gets a key for its thread record).
fs::path FillMaildir(const fs::path& root, int n) {
  fs::path maildir = root / "Maildir";
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
  for (int i = 0; i < n; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%010d.M1P1.bench", i);
    std::ofstream(maildir / "new" / name, std::ios::binary)
        << "From: Jane Doe <jane@example.com>\nTo: pc@example.org\nSubject: Mail " << i
        << "\nMessage-ID: <" << i << ".bench@mail.example.org>"
        << "\nDate: Fri, 15 Jan 1988 10:30:00 +0000\n\nA short mail, line one.\nLine two.\n";
  }
  return maildir;
}

// User plus system time of the whole process, so time spent in system calls counts, but time spent
// waiting for the disk does not.
double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall-clock and CPU time from a start, per mail.
struct Stopwatch {
  Clock::time_point wall = Clock::now();
  double cpu = CpuSeconds();
  // Reads the clocks without stopping them, so each call covers the time since construction. Half
  // a second for 1000 mails gives 0.0005; `n` must not be 0.
  PerMail Per(int n) const {
    return {std::chrono::duration<double>(Clock::now() - wall).count() / n,
            (CpuSeconds() - cpu) / n};
  }
};

}  // namespace

// The drive, the mails and the logs are made before the watch starts, and the cost is taken before
// the drive is removed, so ReceiveMail alone is timed.
PerMail ReceiveCost(const std::string& base, int n) {
  ScratchDrive drive(base);
  fs::create_directories(drive.root / "MAIL/IN.BOX");
  fs::path maildir = FillMaildir(drive.root, n);
  wpost::MailSettings mail;
  mail.userName = "JSMITH";
  mail.incomingMaildir = maildir.string();
  wpost::Logs logs(*drive.host, "C:\\MAIL", "JSMITH");
  Quiet progress;
  wpost::Transfer transfer{*drive.host, "C:\\MAIL", mail, logs, progress, 20, {}};
  Stopwatch watch;
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  PerMail cost = watch.Per(n);
  // A run that received fewer than `n` mails gives the negative defaults, since dividing its time
  // by `n` would make it look cheap.
  return count.done == n ? cost : PerMail{};
}

}  // namespace bench
