// The desktop's programs on PATH, for ExecPrograms.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "host/exec_programs.h"

namespace host {

std::optional<std::string> ExecPrograms::FindHostProgram(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const char* value = std::getenv("PATH");
  const std::string path = value ? value : "/usr/local/bin:/usr/bin:/bin";
  // The bound includes size() so that an empty last entry ends the loop normally. For "/a:b:/c"
  // (size 7) start goes 0, 3, 5, then 8, which stops it.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string dir = path.substr(start, end - start);
    // Moved on before the test below, whose `continue` would otherwise look at the same entry
    // forever.
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // a relative entry would depend on where we are
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

}  // namespace host
