// The allowance of taken names a run of the filing program may meet, shared by the naming of
// new out-box files and the filing of messages into other boxes.
#pragma once

namespace mailstore {

// A run gives up at a taken name once it has met more than this many.
inline constexpr int kRenameRetryLimit = 50;

// Whether one more taken name may be passed over, with `count` met so far in the run.
constexpr bool MayRetryRename(int count) {
  return count <= kRenameRetryLimit;
}

}  // namespace mailstore
