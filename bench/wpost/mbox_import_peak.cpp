/*
 * Runs the real wpost binary as a child process and takes its peak memory from the usage record
 * returned when the child is reaped. One scratch directory holds both the generated mbox and the
 * drive, which the child is pointed to through an environment variable. A failed fork, wait or
 * import yields -1.
 */
#include "wpost/mbox_import_peak.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/scratch_dir.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

void WriteMbox(const fs::path& path, int messages) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < messages; ++i)
    out << "From alice@example.com Mon Dec 21 10:00:00 2026\n"
        << "From: Alice Green <alice@example.com>\nTo: bob@example.org\nSubject: Message " << i
        << "\nDate: Mon, 21 Dec 2026 10:00:00 +0000\nMessage-ID: <" << i
        << ".bench@example.com>\n\nText of message " << i << ".\n\n";
}

// Drive C: with the three fixed boxes and a WPOST.PAR naming C:\MAIL as the mail directory.
void MakeDrive(const fs::path& drive) {
  for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
    fs::create_directories(drive / "MAIL" / box);
  std::vector<std::string> params(46);
  params[0] = "C";
  params[1] = "MAIL";
  params[2] = "1";
  params[11] = "ME";
  params[45] = "NO";
  std::ofstream out(drive / "MAIL" / "WPOST.PAR", std::ios::binary);
  for (const std::string& line : params) out << line << "\r\n";
}

}  // namespace

long MboxImportPeakKb(int messages) {
  testing_support::ScratchDir dir("wpost-mbox");
  const fs::path drive = dir.Path() / "c", mbox = dir.Path() / "archive.mbox";
  MakeDrive(drive);
  WriteMbox(mbox, messages);
  const std::string binary = e2e::Binary("wpost"), mail = (drive / "MAIL").string();
  const std::string driveSetting = "WIREPOST_DRIVE_C=" + drive.string();
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips destructors, so a failing child does not remove the scratch directory the parent
    // still uses.
    if (chdir(mail.c_str()) != 0) _exit(127);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    // putenv stores the pointer, not a copy, so driveSetting must stay alive until execl.
    putenv(const_cast<char*>(driveSetting.c_str()));
    execl(binary.c_str(), binary.c_str(), "import", mbox.c_str(), "archive",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports on this child alone, while RUSAGE_CHILDREN would give the largest of all
  // children reaped so far.
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

}  // namespace bench
