/*
 * Stores checked values in a fixed order: the data directory, the mail boxes in it, the parameter
 * file, then the help file. A DOS error in the directories ends the save before the parameter file
 * is touched, so the file does not name a place that could not be made. The caller gets one line
 * of text that joins the reason with the step under way.
 */
#include "outside/config/config_save.h"

#include <array>

#include "host/files/file_copy.h"
#include "host/files/host_files.h"
#include "kit/errors.h"
#include "kit/help.h"
#include "kit/program.h"
#include "mailstore/boxes.h"

namespace config {

namespace {

constexpr std::array<std::string_view, 3> kBoxes = {mailstore::kInBox, mailstore::kOutBox,
                                                    mailstore::kSentBox};

std::string ReasonOf(const host::DosError& error) {
  // A code without a message of its own is shown as its number, such as "ERROR 5".
  auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
  return name ? *name : "ERROR " + std::to_string(error.code);
}

void MakeDirectoryIfMissing(host::Host& host, const std::string& path) {
  if (!host.fs.IsDirectory(path)) host.fs.MkDir(path);
}

// "C:\MAIL\WIRE" is made one level at a time: C:\MAIL, then C:\MAIL\WIRE.
void MakeDataDirectory(host::Host& host, const std::string& dataPath) {
  // The search starts at 3 to pass over the backslash of "C:\", so the root itself is never made.
  for (size_t at = dataPath.find('\\', 3);; at = dataPath.find('\\', at + 1)) {
    MakeDirectoryIfMissing(host, dataPath.substr(0, at));
    if (at == std::string::npos) return;
  }
}

// An installed suite keeps HELP.FIL in its program directory; the programs read it beside
// WPOST.PAR, so a first configuration puts a copy there.
void CopyHelpFileIfMissing(host::Host& host, const std::string& systemPath) {
  const std::string from = host.settings.programsDir + "/" + kit::kHelpFileName;
  const std::string to = host.fs.HostPath(systemPath + kit::kHelpFileName);
  // A copy already there is kept, even if it differs.
  if (!host::HostFileExists(from) || host::HostFileExists(to)) return;
  try {
    host::CopyRegularFile(from, to);
  } catch (const host::DosError&) {
    // Without it only the help pages are missing.
  }
}

}  // namespace

std::optional<std::string> SaveConfiguration(host::Host& host, const std::string& systemPath,
                                             kit::ParameterList list, const ConfigValues& values) {
  const std::string dataPath = DataPathOf(values);
  // Set before each piece of work, so that the handler can name the one that failed.
  std::string step = "MAKING " + dataPath;
  try {
    // A path of two characters is a bare drive, "C:", with no directory to make.
    if (dataPath.size() > 2) MakeDataDirectory(host, dataPath);
    for (std::string_view box : kBoxes) {
      const std::string boxPath = mailstore::BoxPath(dataPath, box);
      step = "MAKING " + boxPath;
      MakeDirectoryIfMissing(host, boxPath);
    }
    step = "WRITING " + kit::ParameterFilePath(systemPath);
    ApplyValues(values, host.settings.passwordOffset, list);
    kit::RewriteParameterFile(host, systemPath, list, list.Line(kit::param::kSystemDrive));
    CopyHelpFileIfMissing(host, systemPath);
  } catch (const host::DosError& error) {
    return "NOT SAVED: " + ReasonOf(error) + " " + step;
  }
  return std::nullopt;
}

}  // namespace config
