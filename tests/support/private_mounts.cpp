/*
 * Gives the calling process its own mount namespace and cuts the one mount that holds a place off
 * from the outside. The order matters: the path is resolved, the namespace is left, the mount
 * table is read, and only then is the holding mount made private. A failure at any step comes back
 * as text.
 */
#include "support/private_mounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// mountinfo writes a blank, tab, newline and backslash in a path as \040 and the like.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands. For "a\040b" the
    // digits are "040", which is 32 in base 8, a blank, and i moves on to the last digit.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The character after the prefix must be a slash, so "/mnt" holds "/mnt/a" but not "/mnt2". The
// root is a case of its own because its name already ends in the slash.
bool Holds(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return true;
  return path == mountPoint ||
         (path.size() > mountPoint.size() && path.compare(0, mountPoint.size(), mountPoint) == 0 &&
          path[mountPoint.size()] == '/');
}

}  // namespace

std::string MountHolding(const std::string& mountinfo, const std::string& path) {
  // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw": the fifth field.
  std::istringstream lines(mountinfo);
  std::string line, best;
  bool found = false;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    mountPoint = Unescaped(mountPoint);
    // The longest match is the innermost mount: for "/mnt/a/f", "/mnt/a" wins over "/mnt" and "/"
    // in whatever order they are listed.
    if (Holds(mountPoint, path) && (!found || mountPoint.size() > best.size())) {
      best = mountPoint;
      found = true;
    }
  }
  return best;
}

std::string EnterPrivateMounts(const fs::path& place) {
  std::error_code ec;
  // The mount table lists real paths, so a symbolic link in `place` would match the wrong mount or
  // none.
  const fs::path real = fs::canonical(place, ec);
  if (ec) return "cannot resolve " + place.string() + ": " + ec.message();
  if (unshare(CLONE_NEWNS) != 0)
    return std::string("this machine allows the test no mount namespace of its own (unshare: ") +
           std::strerror(errno) + ")";
  std::ifstream in("/proc/self/mountinfo");
  const std::string mountinfo((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  const std::string holder = MountHolding(mountinfo, real.string());
  if (holder.empty())
    return real.string() +
           " lies on no mount point this process can see (a chroot whose root is not one?), "
           "so a mount there could reach the system outside";
  // A new namespace starts with copies that still share mount events with their originals;
  // MS_PRIVATE ends that, and MS_REC does the same for mounts below the holder.
  if (mount(nullptr, holder.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return "making " + holder + " private: " + std::strerror(errno);
  return "";
}

}  // namespace testing_support
