// The host settings, read from the environment once at start.
#pragma once

#include <map>
#include <string>

namespace host {

inline constexpr int kDefaultSendTimeoutSeconds = 120;

struct Settings {
  std::map<char, std::string> drives;   // drive letter (capital) -> host root directory
  std::string defaultDriveRoot;         // holds drive-l, the root of a drive with no setting
  std::string programsDir;              // where the suite's executables are
  std::map<int, std::string> printers;  // n -> host file, or "|command"
  int passwordOffset = 64;
  int animationMs = 10;
  bool beep = true;
  // Seconds the outgoing mail command, or any one step with a mail server, may take (wpost).
  int sendTimeoutSeconds = kDefaultSendTimeoutSeconds;
  // Where a viewer is given its copy of an attachment:
  // ${XDG_CACHE_HOME:-~/.cache}/wirepost/view.
  std::string viewDirectory;
  // The character set of the user's locale (UserCharset): what a text shown to a viewer is in.
  std::string userCharset = "UTF-8";
  // A mutt alias file the address list offers too (WIREPOST_ALIASES, else ~/.mutt/aliases);
  // empty: none.
  std::string aliasFile;

  // Reads WIREPOST_DRIVE_L, WIREPOST_PROGRAMS, WIREPOST_LPTn, WIREPOST_PASSWORD_OFFSET,
  // WIREPOST_ANIMATION_MS, WIREPOST_BEEP, WIREPOST_SEND_TIMEOUT and WIREPOST_ALIASES. argv0
  // locates the program directory by default.
  static Settings FromEnvironment(const char* argv0);

  // Host root of drive L (a letter): its own setting, else defaultDriveRoot + "/drive-l"
  // (the letter in lower case).
  std::string DriveRoot(char letter) const;
};

}  // namespace host
