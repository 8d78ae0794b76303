/*
 * Packs the data directory into a dated tar archive in a directory the user names. BackUp checks
 * both directories, picks a free name, lets tar write to a hidden partial file and renames that
 * once tar has succeeded, so an archive under its final name is one that tar finished. A failure
 * on the way goes through Refused, which adds a closing line to the report and marks the outcome
 * as not done.
 */
#include "outside/utility/backup.h"

#include "host/files/disk_state.h"
#include "host/files/host_files.h"
#include "host/process/process.h"

namespace utility {

namespace {

constexpr int kMaxAttempts = 100;

BackupOutcome Refused(std::vector<std::string> report) {
  report.push_back("Nothing was written; your mail data is untouched.");
  return {false, std::move(report)};
}

// Why a directory cannot take the backup, or "" when it can.
std::string DiskProblem(const host::DiskState& disk, const std::string& target) {
  // The order matters: a missing directory is named as such before its other properties are looked
  // at, and the first problem found is the one reported.
  if (!disk.exists) return "There is no directory " + target + ".";
  if (disk.readOnly) return "The disk of " + target + " is read-only.";
  if (!disk.writable) return "The directory " + target + " cannot be written to.";
  if (disk.full) return "The disk of " + target + " is full.";
  return "";
}

bool Inside(const std::string& path, const std::string& directory) {
  // The added slash keeps a mere common beginning from matching: "/data/mail2" is not inside
  // "/data/mail", but "/data/mail/old" is.
  return path == directory || path.starts_with(directory + "/");
}

// The first line of what tar said.
std::string FirstLine(const std::string& text) {
  const size_t end = text.find('\n');
  return text.substr(0, end == std::string::npos ? text.size() : end);
}

}  // namespace

std::string BackupName(const std::string& clockDate, int attempt) {
  // "MM-DD-YYYY" -> "YYYY-MM-DD", so the backups sort by their date.
  std::string date =
      clockDate.size() == 10
          ? clockDate.substr(6, 4) + "-" + clockDate.substr(0, 2) + "-" + clockDate.substr(3, 2)
          : "UNDATED";
  std::string name = "WIREPOST-" + date;
  // The first attempt has no number; the second ends in "-2.TAR".
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".TAR";
}

BackupOutcome BackUp(host::Host& host, const std::string& dataPath, const std::string& target) {
  const std::string data = host.fs.HostPath(dataPath);
  const std::string dir = host.fs.HostPath(target);
  if (!host.fs.IsDirectory(dataPath))
    return Refused({"There is no data directory " + dataPath + "."});
  if (Inside(dir, data))
    return Refused({"The backup cannot go into the data directory it backs up (" + target + ")."});
  if (std::string problem = DiskProblem(host::DiskStateOf(dir), target); !problem.empty())
    return Refused({problem});

  std::string name;
  // The loop stops at the first name for which neither an archive nor a partial file exists, so
  // neither is written over. After 100 taken names it stays empty, and the backup is refused.
  for (int attempt = 1; attempt <= kMaxAttempts && name.empty(); ++attempt) {
    std::string candidate = BackupName(host.clock.Date(), attempt);
    if (!host::HostFileExists(dir + "/" + candidate) &&
        !host::HostFileExists(dir + "/." + candidate + ".partial"))
      name = candidate;
  }
  if (name.empty()) return Refused({"There are too many backups of today in " + target + "."});
  // The partial file lies in the target directory itself, so the later rename does not have to
  // move it to another disk.
  const std::string partial = dir + "/." + name + ".partial";
  const std::string final = dir + "/" + name;

  const size_t slash = data.find_last_of('/');
  // For "/home/mail" the parent is "/home" and the base "mail". For "/mail" the slash is at 0 and
  // the cut would be empty, so "/" is given instead.
  const std::string parent = slash == 0 ? "/" : data.substr(0, slash);
  const std::string base = data.substr(slash + 1);
  host.fs.CloseAll();
  // With -C tar works from the parent, so the archive holds paths starting at the base name. The
  // "--" keeps a name that begins with a dash from being read as an option.
  auto tar = host::RunQuietly({"tar", "-cf", partial, "-C", parent, "--", base});
  if (!tar.started || tar.status != 0) {
    // Looked at before the partial archive goes: it is what filled the disk.
    const host::DiskState disk = host::DiskStateOf(dir);
    try {
      if (host::HostFileExists(partial)) host.fs.Kill(partial);
    } catch (const host::DosError&) {
    }
    std::string why;
    if (!tar.started)
      why = "The archiver tar could not be run: " + FirstLine(tar.errors);
    else if (disk.full || tar.errors.find("No space left") != std::string::npos ||
             tar.errors.find("Wrote only") != std::string::npos)
      why = "The disk of " + target + " is full.";
    else if (disk.readOnly || tar.errors.find("Read-only") != std::string::npos)
      why = "The disk of " + target + " is read-only.";
    else
      why = "The backup failed: " + FirstLine(tar.errors);
    return Refused({why, "No backup file was left behind."});
  }
  try {
    host.fs.Rename(partial, final);
  } catch (const host::DosError& error) {
    try {
      host.fs.Kill(partial);
    } catch (const host::DosError&) {
    }
    return Refused(
        {std::string("The finished backup could not be named ") + name + ": " + error.what()});
  }
  // A length that cannot be read leaves 0 in the report; the backup still counts as done, since
  // the rename has succeeded.
  long long size = 0;
  try {
    size = host.fs.FileLength(final);
  } catch (const host::DosError&) {
  }
  return {true,
          {"The mail data in " + dataPath + " is backed up into", final,
           "(" + std::to_string(size) + " bytes)."}};
}

}  // namespace utility
