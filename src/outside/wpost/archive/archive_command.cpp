/*
 * Carries out the import and export commands, from the arguments to the exit status.
 * RunArchiveCommand checks the number of arguments and the box name, finds the mail directory
 * through the parameter file and locks it, and hands over to Import or Export once that has
 * succeeded. The lock is held until the work is over. Both then turn the report they get back into
 * lines for the user and a status, with progress shown on the way by ProgressLines.
 */
#include "outside/wpost/archive/archive_command.h"

#include <cstdio>
#include <memory>

#include "host/files/directory_lock.h"
#include "host/files/dos_error.h"
#include "kit/param_schema.h"
#include "kit/params.h"
#include "mailstore/boxes.h"
#include "mailstore/count_text.h"
#include "outside/wpost/archive/box_export.h"
#include "outside/wpost/archive/box_import.h"
#include "outside/wpost/archive/box_name.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

namespace {

constexpr const char* kUsage =
    "usage: wirepost import PATH BOX   (an mbox file, a Maildir or one mail into BOX)\n"
    "       wirepost export BOX PATH   (BOX as a new mboxrd file)\n"
    "BOX is named as the filing program names boxes: IN, OUT, SENT or up to 8 letters.\n";

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Standard output is buffered in blocks when it goes into a pipe, so without the flush a program
  // reading it would see the progress late.
  std::fflush(stdout);
}

void Complain(const std::string& line) {
  // Puts out what was said so far first, so that the complaint comes after it where both streams
  // end in the same place.
  std::fflush(stdout);
  std::fputs(("wirepost: " + line + "\n").c_str(), stderr);
}

// The mail directory WPOST.PAR names ("C:\MAIL"), or empty when it cannot be read.
std::string MailDirectory(host::Host& host, const std::string& systemPath) {
  kit::ParameterList params;
  try {
    params = kit::ReadParameterFile(host, systemPath, params.Capacity());
  } catch (const host::DosError& e) {
    Complain(std::string(kit::kParameterFileName) + " cannot be read here (" +
             DescribeFailure(e).sentence +
             "): start wirepost once to configure it, or run this where it lies");
    // The reason has been told here, so the caller just ends with status 1 on an empty result.
    return "";
  }
  const std::string& drive = params.Line(kit::param::kSystemDrive);
  const std::string& directory = params.Line(kit::param::kSystemDirectory);
  // The file could be read but names no drive, which is a different complaint from a missing file.
  if (drive.empty()) {
    Complain("the suite is not configured yet: start wirepost once to configure it");
    return "";
  }
  // Drive C with directory MAIL gives C:\MAIL; without a directory it is C: with no backslash.
  return directory.empty() ? drive + ":" : drive + ":\\" + directory;
}

// A line every 5 per cent of the way.
class ProgressLines {
 public:
  explicit ProgressLines(std::string what) : what_(std::move(what)) {}
  void operator()(long long done, long long total, const std::string& detail) {
    // Whole per cents, rounded down: 7 of 40 is 17. A total of 0 counts as finished and avoids the
    // division.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // The step is measured from the last line shown, not from multiples of 5: after 0, 4 is passed
    // over and 7 shown, then 11 is passed over and 12 shown. 100 gets through however small the
    // step.
    if (percent < shown_ + 5 && percent < 100) return;
    // Keeps 100 from being told twice, as the test above lets it pass.
    if (percent == shown_) return;
    shown_ = percent;
    Say(what_ + ": " + std::to_string(percent) + "% (" + detail + ")");
  }

 private:
  std::string what_;
  // Five below zero, so that a first call at 0 per cent already gives a line.
  int shown_ = -5;
};

int Import(host::Host& host, const std::string& dataPath, const std::string& path,
           const std::string& box) {
  ProgressLines progress("Importing " + path);
  ImportReport report = ImportArchive(host.fs, dataPath, box, path, host.clock.Date(),
                                      [&](long long done, long long total, const ImportCounts& c) {
                                        progress(done, total, CountsText(c));
                                      });
  for (const std::string& note : report.notes) Say("Note: " + note + ".");
  std::string summary = CountsText(report.counts);
  // The first refusal goes onto the summary line itself, which is why the loop below starts at 1.
  if (!report.refusals.empty()) summary += ": " + report.refusals.front();
  Say(summary + ".");
  for (size_t i = 1; i < report.refusals.size(); ++i) Say("Refused: " + report.refusals[i] + ".");
  // Refusals are named up to a limit but counted beyond it: with 50 named and 63 refused, this
  // adds 13 more.
  if (static_cast<long long>(report.refusals.size()) < report.counts.refused)
    Say("... and " +
        mailstore::WithThousands(report.counts.refused -
                                 static_cast<long long>(report.refusals.size())) +
        " more refused.");
  // Told after the summary, since messages imported before the failure have been counted there.
  if (!report.failure.empty()) {
    Complain(report.failure + "; nothing after it was imported.");
    return 1;
  }
  // One refused message is enough for status 1, even if the others were imported.
  return report.counts.refused > 0 ? 1 : 0;
}

int Export(host::Host& host, const std::string& dataPath, const std::string& box,
           const std::string& path) {
  ProgressLines progress("Exporting " + box);
  ExportReport report =
      ExportBox(host.fs, dataPath, box, path, [&](long long done, long long total) {
        progress(done, total,
                 mailstore::WithThousands(done) + " of " + mailstore::WithThousands(total) +
                     " messages");
      });
  // Comes before the test for failure, so messages left out are named in either case.
  for (const std::string& skipped : report.skipped) Complain("left out: " + skipped + ".");
  if (!report.failure.empty()) {
    Complain(report.failure + ".");
    return 1;
  }
  Say(mailstore::WithThousands(report.exported) +
      (report.exported == 1 ? " message" : " messages") + " of " + box + " written to " + path +
      ".");
  // The file is there, but status 1 tells a script that it is not the whole box.
  return report.skipped.empty() ? 0 : 1;
}

}  // namespace

bool IsArchiveCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "import" || args[0] == "export");
}

int RunArchiveCommand(host::Host& host, const std::vector<std::string>& args) {
  // The mode itself counts: three arguments are the mode, PATH and BOX, and a fourth names the
  // directory of the parameter file.
  if (args.size() != 3 && args.size() != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool importing = args[0] == "import";
  // The two commands take box and path in opposite order; from here on the names hold for both.
  const std::string& boxName = importing ? args[2] : args[1];
  const std::string& path = importing ? args[1] : args[2];
  std::string why;
  const std::string box = BoxDirectoryOf(boxName, why);
  if (box.empty()) {
    Complain("\"" + boxName + "\" is no box name: " + why + ".");
    return 2;
  }
  const std::string dataPath = MailDirectory(host, args.size() == 4 ? args[3] : "");
  if (dataPath.empty()) return 1;
  // Not while a session or the filing program has the boxes.
  std::unique_ptr<host::DirectoryLock> lock;
  try {
    // The pointer is declared outside the try so that the lock lasts until this function returns,
    // through the whole import or export.
    lock = std::make_unique<host::DirectoryLock>(host.fs.HostDirectory(dataPath),
                                                 host::DirectoryLock::Holder::MailSession);
  } catch (const host::DosError& e) {
    Complain(dataPath + " cannot be reached: " + DescribeFailure(e).sentence + ".");
    return 1;
  }
  // A lock held elsewhere is not reported by an exception, so it has to be asked for separately.
  if (lock->TakenByAnother()) {
    Complain(dataPath + " is in use by a session or the filing program; nothing was done.");
    return 1;
  }
  // An export needs a box to read, whereas an import may name a new one.
  if (!importing && !host.fs.IsDirectory(mailstore::BoxPath(dataPath, box))) {
    Complain(box + " is not there under " + dataPath + "; nothing was written.");
    return 1;
  }
  return importing ? Import(host, dataPath, path, box) : Export(host, dataPath, box, path);
}

}  // namespace wpost
