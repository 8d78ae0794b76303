// A few threads to share the file system's work out to: the kernel looks names up for
// several at once, where one thread waits for each look-up in turn.
#pragma once

#include <cstddef>
#include <functional>

namespace host {

// How many threads help a thread that has many files to look at: a few, fewer on a machine
// of few CPUs (none on one of one).
int HelperThreads();

// Runs part(begin, end) over `count` items cut into as many ranges as there are helpers and
// the calling thread, at once, and returns when all are done. Where a thread cannot be
// started, its range is run on the calling thread. `part` must not throw.
void RunInParts(size_t count, const std::function<void(size_t begin, size_t end)>& part);

}  // namespace host
