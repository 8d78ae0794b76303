#include "host/internal/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "host/dos_names.h"

namespace host {
namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf)) return buf;
  return ".";
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::optional<std::string> MatchEntry(const std::string& directory, const std::string& name) {
  struct stat st;
  if (lstat(JoinHostPath(directory, name).c_str(), &st) == 0) return name;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // Of several spellings the smallest wins, so that the choice never depends on the
    // order the directory happens to return them in.
    if (EqualsIgnoringCase(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  closedir(dir);
  return best;
}

namespace {

// A DOS path taken apart: where it starts on the host, and its components.
struct PathParts {
  std::string base;
  bool onDrive = false;
  std::string driveRoot;
  bool nameIsDos = true;
  std::vector<std::string> components;
};

PathParts Split(std::string_view dosPath, const Settings& settings) {
  // A DOS path ends at its first zero byte, as the system calls will end it: a zero kept
  // inside a component ("..\0") would hide a ".." from the checks below.
  dosPath = dosPath.substr(0, dosPath.find('\0'));
  PathParts p;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    p.onDrive = true;
    p.driveRoot = settings.DriveRoot(rest[0]);
    p.base = p.driveRoot;
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest[0] == '/') {
    p.base = "/";
    p.nameIsDos = false;
  } else {
    p.base = CurrentDirectory();
  }
  p.components = SplitComponents(rest);
  return p;
}

// Whether the first `count` components each name an entry by themselves: no ".", "..", or
// wildcard.
bool Plain(const std::vector<std::string>& components, size_t count) {
  return std::none_of(
      components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count),
      [](const std::string& c) { return c == "." || c == ".." || HasWildcards(c); });
}

std::string Joined(const std::string& base, const std::vector<std::string>& parts, size_t count) {
  std::string p = base;
  for (size_t i = 0; i < count; ++i) p = JoinHostPath(p, parts[i]);
  return p;
}

}  // namespace

std::optional<std::string> ExactHostPath(std::string_view dosPath, const Settings& settings) {
  const PathParts p = Split(dosPath, settings);
  if (p.components.empty() || !Plain(p.components, p.components.size())) return std::nullopt;
  return Joined(p.base, p.components, p.components.size());
}

HostLocation LocateDosPath(std::string_view dosPath, const Settings& settings) {
  PathParts split = Split(dosPath, settings);
  HostLocation loc;
  loc.onDrive = split.onDrive;
  loc.driveRoot = split.driveRoot;
  loc.nameIsDos = split.nameIsDos;
  const std::string& base = split.base;
  const std::vector<std::string>& components = split.components;

  std::vector<std::string> parts;  // components as found on disk (capitals when new)
  size_t firstMissing = SIZE_MAX;
  auto pathOf = [&](size_t count) { return Joined(base, parts, count); };

  // Most paths name what is on disk spelled as it is (the suite makes its names in capitals):
  // one look at the whole path finds every component, the drive's root included.
  const size_t count = components.size();
  if (count > 0 && Plain(components, count)) {
    parts = components;
    struct stat st;
    const std::string path = pathOf(parts.size());
    if (lstat(path.c_str(), &st) == 0) {
      loc.path = path;
      loc.name = parts.back();
      loc.parent = pathOf(parts.size() - 1);
      loc.exists = true;
      loc.isLink = S_ISLNK(st.st_mode);
      return loc;
    }
    parts.clear();
  } else if (count > 0 && HasWildcards(components.back()) && Plain(components, count - 1)) {
    // A search pattern in a directory spelled as on disk: one look at the directory.
    parts.assign(components.begin(), components.end() - 1);
    const std::string parent = pathOf(parts.size());
    if (IsDirectory(parent)) {
      loc.parent = parent;
      loc.name = loc.nameIsDos ? ToUpperAscii(components.back()) : components.back();
      loc.path = JoinHostPath(parent, loc.name);
      return loc;
    }
    parts.clear();
  }
  if (loc.onDrive) loc.driveMissing = !IsDirectory(loc.driveRoot);

  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    if (component == ".") continue;
    if (component == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        if (firstMissing != SIZE_MAX && parts.size() <= firstMissing) firstMissing = SIZE_MAX;
      } else if (!loc.onDrive) {
        parts.push_back("..");
      }
      continue;
    }
    // A wildcard pattern at the end names no entry of its own: a directory search takes it as
    // it is.
    const bool pattern = i + 1 == components.size() && HasWildcards(component);
    std::optional<std::string> found;
    if (firstMissing == SIZE_MAX && !loc.driveMissing && !pattern)
      found = MatchEntry(pathOf(parts.size()), component);
    if (found) {
      parts.push_back(*found);
    } else {
      if (firstMissing == SIZE_MAX) firstMissing = parts.size();
      parts.push_back(loc.nameIsDos ? ToUpperAscii(component) : component);
    }
  }

  loc.path = pathOf(parts.size());
  if (parts.empty()) {
    loc.parent = loc.path;
    loc.exists = !loc.driveMissing && IsDirectory(loc.path);
    return loc;
  }
  loc.name = parts.back();
  loc.parent = pathOf(parts.size() - 1);
  loc.exists = firstMissing == SIZE_MAX && !loc.driveMissing;
  loc.directoryMissing = loc.driveMissing || !IsDirectory(loc.parent);
  return loc;
}

}  // namespace host
