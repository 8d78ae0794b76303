/*
 * Reads the environment afresh on each call to look up a variable, search PATH for a program or
 * expand a leading tilde.
 */
#include "host/process/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> FindOnPath(std::string_view name) {
  // A name with a slash is already a path, so PATH does not apply to it.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty entry, as between the colons of "/bin::/usr/bin", means the current directory.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

std::string ExpandHome(const std::string& path) {
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    // "~/Mail" with HOME "/home/u" gives "/home/u/Mail"; an unset or empty HOME leaves the tilde.
    if (home && *home) return std::string(home) + path.substr(1);
  }
  return path;
}

}  // namespace host
