// Which mount a fault mount's namespace makes private: the one holding the place, found in
// the mount table, and none where the table shows no mount holding it (a chroot).
#include "support/private_mounts.h"

#include <gtest/gtest.h>

namespace {

using testing_support::MountHolding;

// A machine's /proc/self/mountinfo: / with /tmp and a folder with a blank on their own.
const char* const kMachine =
    "32 2 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 32 0:40 / /tmp rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "41 40 0:41 / /tmp/a\\040b rw - tmpfs tmpfs rw\n"
    "26 32 0:24 / /proc rw,relatime - proc proc rw\n";
// A chroot whose root is no mount point: only /proc and /dev are listed.
const char* const kChroot =
    "26 1 0:24 / /proc rw,relatime - proc proc rw\n"
    "28 1 0:9 / /dev rw,relatime - devtmpfs devtmpfs rw\n";

TEST(PrivateMounts, TheMountHoldingThePlaceIsTheLongestMountPointAboveIt) {
  struct Case {
    const char* mountinfo;
    const char* place;
    const char* holder;
  };
  for (const Case& c : {
           Case{kMachine, "/tmp/wirepost-fault-1/fault-answer", "/tmp"},
           Case{kMachine, "/tmp", "/tmp"},
           Case{kMachine, "/tmpfoo/x", "/"},  // a name that only starts like a mount point
           Case{kMachine, "/tmp/a b/c", "/tmp/a b"},
           Case{kMachine, "/work/tree", "/"},
           Case{kChroot, "/tmp/wirepost-fault-1", ""},
           Case{kChroot, "/dev/shm/x", "/dev"},
       })
    EXPECT_EQ(MountHolding(c.mountinfo, c.place), c.holder) << c.place;
}

}  // namespace
