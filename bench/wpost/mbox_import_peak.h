// The peak memory of the real `wpost import` bringing an mbox of small messages, each with its
// own Message-ID, into a new box on a fresh drive: the process's peak resident size, as
// `/usr/bin/time -v` gives it.
#pragma once

namespace bench {

// In kB; negative when the import failed.
long MboxImportPeakKb(int messages);

}  // namespace bench
