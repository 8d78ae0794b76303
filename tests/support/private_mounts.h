// A mount namespace for a test's fault mounts (a tiny tmpfs, a read-only bind), in which what
// is mounted at a place reaches no other process.
//
// The mount that holds the place is made private in the new namespace, and only that one:
// making `/` private fails where `/` is no mount point (a chroot, some containers). Where the
// machine allows no mount namespace, or the place lies on a mount this process cannot see
// (a chroot whose root is not a mount point, where a mount could reach the system outside),
// the reason comes back for the test to skip with.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Moves the calling process (a child the test forked) into a mount namespace of its own in
// which mounts at or below `place` stay private. Empty when done, else why it cannot be.
std::string EnterPrivateMounts(const std::filesystem::path& place);

// The mount point that holds path, as /proc/self/mountinfo's text lists mount points (empty
// when none of them holds it).
std::string MountHolding(const std::string& mountinfo, const std::string& path);

}  // namespace testing_support
