// Turning a DOS path into the host path it names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/settings.h"

namespace host {

// Where a DOS path leads on the host.
struct HostLocation {
  std::string path;               // the host path
  std::string parent;             // the host path of the directory that holds it
  std::string name;               // its last component as on disk (or in capitals when new)
  bool onDrive = false;           // the path named a drive ("C:...")
  std::string driveRoot;          // that drive's host root
  bool driveMissing = false;      // ... and the root is not there
  bool directoryMissing = false;  // a directory on the way does not exist
  bool exists = false;            // the last component was found on disk
  bool nameIsDos = true;     // the name came from a DOS path (not a host path), so DOS rules apply
  bool leavesDrive = false;  // a link on the way leads outside the drive's root
  // Found by one look at the path spelled as given: no link, "." or ".." on the way, so
  // `parent` is the drive's root only when it is spelled as the root.
  bool plain = false;
  // Whether the last component is a symbolic link, where the lookup has already seen it.
  std::optional<bool> isLink;
};

// The entry of `directory` whose name equals `name` ignoring case; the exact spelling wins.
// `isLink`, when given, tells whether the entry is a symbolic link.
std::optional<std::string> MatchEntry(const std::string& directory, const std::string& name,
                                      bool* isLink = nullptr);

// Whether a host path, every link on the way followed, lies inside the host directory `root`
// (or is it). A link that leads nowhere lies nowhere, so not inside.
bool StaysInside(const std::string& hostPath, const std::string& root);

// open(2) of a host path that fails (ELOOP) where any component is a symbolic link, so that
// what it opens is where the path says; -1 with errno set, ENOSYS where the kernel cannot.
int OpenWithoutLinks(const std::string& hostPath, int flags);

// Splits the path into its drive, host base and components and matches each component
// against the disk. Relative paths start from the current directory; a leading "/" makes a
// host path. "." and ".." work as in DOS; ".." never leaves a drive's root.
HostLocation LocateDosPath(std::string_view dosPath, const Settings& settings);

// The host path of a DOS path taken exactly as it is spelled (no case-insensitive matching),
// made without looking at the disk; nothing for a path with ".", ".." or a wildcard, whose
// meaning only the lookup gives.
std::optional<std::string> ExactHostPath(std::string_view dosPath, const Settings& settings);

// Joins a host directory and a name.
std::string JoinHostPath(const std::string& directory, const std::string& name);

}  // namespace host
