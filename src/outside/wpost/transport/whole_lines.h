// The lines of one of wpost's record files (WPOSTNET.UID, RECEIVED.IDS) that a crash cannot have
// cut: an entry is added at the file's end and flushed, so only a line with its line end (CR LF
// or LF) is whole; an empty line or one holding a NUL counts for nothing.
#pragma once

#include <string>
#include <vector>

#include "host/files/dosfs.h"

namespace wpost {

struct WholeLines {
  std::vector<std::string> lines;  // without their line ends
  size_t ended = 0;                // the lines with a line end, counted or not
  bool appendable = false;  // the file is there and ends at a line's end: more may go after it
};

// Nothing when the file is missing. Throws DosError.
WholeLines ReadWholeLines(host::DosFs& fs, const std::string& path);

}  // namespace wpost
