// The host settings, read from the environment once at start.
#pragma once

#include <map>
#include <string>

namespace host {

struct Settings {
  std::map<char, std::string> drives;       // drive letter (capital) -> host root directory
  std::string defaultDriveRoot;             // root for a drive with no setting of its own
  std::string programsDir;                  // where the suite's executables are
  std::map<int, std::string> printers;      // n -> host file, or "|command"
  int passwordOffset = 64;
  int animationMs = 10;
  bool beep = true;

  // Reads WIREPOST_DRIVE_L, WIREPOST_PROGRAMS, WIREPOST_LPTn, WIREPOST_PASSWORD_OFFSET,
  // WIREPOST_ANIMATION_MS and WIREPOST_BEEP. argv0 locates the program directory by default.
  static Settings FromEnvironment(const char* argv0);

  // Host root of drive L (a letter): its own setting, else the default under XDG_DATA_HOME.
  std::string DriveRoot(char letter) const;
};

}  // namespace host
