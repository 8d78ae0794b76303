/*
 * Builds the settings from environment variables, giving each one that is unset or unusable a
 * default. FromEnvironment fills the structure in one pass with the help of the small functions
 * above it, which read a variable, check a number, search PATH or find the home and program
 * directories. DriveRoot later answers from the drive map filled there, falling back to a
 * directory below the default root.
 */
#include "host/settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "host/text/user_charset.h"

namespace host {
namespace {

// An environment variable's value; unset and empty are the same.
std::string Env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// The base directory of the default drive roots: XDG_DATA_HOME (only when absolute, as the
// base-directory rules say) else ~/.local/share, then "wirepost".
std::string DefaultDriveBase() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() || data[0] != '/') data = HomeDirectory() + "/.local/share";
  return data + "/wirepost";
}

// A bare name gives "." and a file directly below the root gives "/", since cutting at the slash
// would leave an empty string there.
std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The directory of the running executable; argv0 when /proc is not there.
std::string ExecutableDirectory(const char* argv0) {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the length it returns.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return DirectoryOf(std::string(buf, static_cast<size_t>(n)));
  if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) {
    char resolved[PATH_MAX];
    if (realpath(argv0, resolved)) return DirectoryOf(resolved);
    return DirectoryOf(argv0);
  }
  return ".";
}

// A whole decimal number within [low, high], else the fallback.
int IntSetting(const std::string& name, int fallback, long low, long high) {
  std::string text = Env(name);
  if (text.empty()) return fallback;
  // strtol sets errno on overflow but does not clear it on success, so an old error would make a
  // good number look bad.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // A value out of range is not moved to the nearest limit: with limits 0 and 1000 and fallback
  // 10, "2000" gives 10, and so does "20ms" because text follows the number.
  if (errno != 0 || *end != '\0' || value < low || value > high) return fallback;
  return static_cast<int>(value);
}

bool OnPath(const std::string& program) {
  std::string path = Env("PATH");
  size_t start = 0;
  // The comparison includes the end so that an empty last entry counts as the current directory.
  // For "/bin:" the second turn starts at 5, the size, and looks in "."; the next start is 6 and
  // ends the loop.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    struct stat st;
    // Directories usually have execute permission too, so access alone would accept a directory of
    // that name.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Settings Settings::FromEnvironment(const char* argv0) {
  Settings s;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = Env(std::string("WIREPOST_DRIVE_") + letter);
    if (!root.empty()) s.drives[letter] = root;
  }
  s.defaultDriveRoot = DefaultDriveBase();

  s.programsDir = Env("WIREPOST_PROGRAMS");
  if (s.programsDir.empty()) s.programsDir = ExecutableDirectory(argv0);

  const bool haveLp = OnPath("lp");
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "WIREPOST_LPT" + std::to_string(n);
    // Asked of getenv directly because Env gives the same answer for unset and empty, and here
    // only an unset variable may fall back to "|lp".
    if (std::getenv(name.c_str())) {
      // Set but empty: that printer is deliberately not installed.
      std::string value = Env(name);
      if (!value.empty()) s.printers[n] = value;
    } else if (haveLp) {
      s.printers[n] = "|lp";
    }
  }

  s.passwordOffset = IntSetting("WIREPOST_PASSWORD_OFFSET", 64, -255, 255);
  s.animationMs = IntSetting("WIREPOST_ANIMATION_MS", 10, 0, 1000);
  s.beep = !EqualsIgnoringCase(Env("WIREPOST_BEEP"), "off");
  s.sendTimeoutSeconds =
      IntSetting("WIREPOST_SEND_TIMEOUT", kDefaultSendTimeoutSeconds, 1, 24 * 60 * 60);
  std::string cache = Env("XDG_CACHE_HOME");
  if (cache.empty() || cache[0] != '/') cache = HomeDirectory() + "/.cache";
  s.viewDirectory = cache + "/wirepost/view";
  s.userCharset = UserCharset();
  s.aliasFile = Env("WIREPOST_ALIASES");
  if (s.aliasFile.empty()) s.aliasFile = HomeDirectory() + "/.mutt/aliases";
  return s;
}

std::string Settings::DriveRoot(char letter) const {
  // The map's keys are capitals, so either case of the letter finds the same drive.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto it = drives.find(upper); it != drives.end()) return it->second;
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return defaultDriveRoot + "/drive-" + lower;
}

}  // namespace host
