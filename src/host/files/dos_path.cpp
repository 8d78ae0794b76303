#include "host/files/internal/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "host/files/dos_names.h"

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

// Adds a component to a host path, with a slash between them unless there is one.
void AppendHostComponent(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
}

}  // namespace

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path = directory;
  AppendHostComponent(path, name);
  return path;
}

std::optional<std::string> MatchEntry(const std::string& directory, const std::string& name,
                                      bool* isLink) {
  struct stat st;
  if (lstat(JoinHostPath(directory, name).c_str(), &st) == 0) {
    if (isLink) *isLink = S_ISLNK(st.st_mode);
    return name;
  }
  DIR* dir = opendir(directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  unsigned char type = DT_UNKNOWN;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // Of several spellings the smallest wins, so that the choice never depends on the
    // order the directory happens to return them in.
    if (EqualsIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
      type = entry->d_type;
    }
  }
  closedir(dir);
  if (best && isLink) {
    *isLink = type == DT_LNK ||
              (type == DT_UNKNOWN && lstat(JoinHostPath(directory, *best).c_str(), &st) == 0 &&
               S_ISLNK(st.st_mode));
  }
  return best;
}

bool StaysInside(const std::string& hostPath, const std::string& root) {
  char resolvedRoot[PATH_MAX], resolved[PATH_MAX];
  if (!realpath(root.c_str(), resolvedRoot)) return false;
  if (!realpath(hostPath.c_str(), resolved)) {
    // Not there (yet): its directory decides; a dangling link is nowhere.
    struct stat st;
    if (errno != ENOENT || lstat(hostPath.c_str(), &st) == 0) return false;
    const size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    return StaysInside(hostPath.substr(0, slash), root);
  }
  const std::string_view inside(resolved), base(resolvedRoot);
  if (inside.substr(0, base.size()) != base) return false;
  return inside.size() == base.size() || base == "/" || inside[base.size()] == '/';
}

int OpenWithoutLinks(const std::string& hostPath, int flags) {
  struct open_how how {};
  how.flags = static_cast<std::uint64_t>(flags);
  how.resolve = RESOLVE_NO_SYMLINKS;
  return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, hostPath.c_str(), &how, sizeof how));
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

// Whether the host path names something with no symbolic link on the way (so it is where the
// path says, inside its drive), opened as `flags` asks.
bool LinkFree(const std::string& hostPath, int flags) {
  const int fd = OpenWithoutLinks(hostPath, flags | O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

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
  for (size_t i = 0; i < count; ++i) AppendHostComponent(p, parts[i]);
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
  bool sawLink = false;
  auto pathOf = [&](size_t count) { return Joined(base, parts, count); };

  // Most paths name what is on disk spelled as it is (the suite makes its names in capitals)
  // and pass no link: one look at the whole path finds every component, the drive's root
  // included. Anything else (a link on the way, another spelling) is looked up component by
  // component below.
  const size_t count = components.size();
  if (count > 0 && Plain(components, count)) {
    parts = components;
    const std::string path = pathOf(parts.size());
    if (LinkFree(path, 0)) {
      loc.path = path;
      loc.name = parts.back();
      loc.parent = pathOf(parts.size() - 1);
      loc.exists = true;
      loc.isLink = false;
      loc.plain = true;
      return loc;
    }
    parts.clear();
  } else if (count > 0 && HasWildcards(components.back()) && Plain(components, count - 1)) {
    // A search pattern in a directory spelled as on disk: one look at the directory.
    parts.assign(components.begin(), components.end() - 1);
    const std::string parent = pathOf(parts.size());
    if (LinkFree(parent, O_DIRECTORY)) {
      loc.parent = parent;
      loc.name = loc.nameIsDos ? ToUpperAscii(components.back()) : components.back();
      loc.path = JoinHostPath(parent, loc.name);
      loc.plain = true;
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
    bool isLink = false;
    if (firstMissing == SIZE_MAX && !loc.driveMissing && !pattern)
      found = MatchEntry(pathOf(parts.size()), component, &isLink);
    sawLink |= isLink;
    if (found) {
      parts.push_back(*found);
    } else {
      if (firstMissing == SIZE_MAX) firstMissing = parts.size();
      parts.push_back(loc.nameIsDos ? ToUpperAscii(component) : component);
    }
  }

  loc.path = pathOf(parts.size());
  // Only a path through a link can lead elsewhere; the others need no resolving.
  loc.leavesDrive = loc.onDrive && sawLink && !StaysInside(loc.path, loc.driveRoot);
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
