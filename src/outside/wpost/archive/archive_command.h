// wpost's command-line modes, which show no screen: `wpost import PATH BOX` brings an mbox
// file, a Maildir or a single mail into a box, `wpost export BOX PATH` writes a box as an
// mboxrd file. WPOST.PAR is read from the current directory (the `wirepost` starter runs them
// in the user's own directory), or from the directory a fourth argument names as the hand-off
// record's SystemPath does (the disk utilities give it); the boxes are those of its drive and
// directory. Progress and
// the summary go to standard output, what went wrong to standard error.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace wpost {

// Whether the arguments ask for one of these modes ("import" or "export" first).
bool IsArchiveCommand(const std::vector<std::string>& args);

// Runs the mode; returns the exit status: 0 done, 1 done with messages refused or a failure
// that ended it early, 2 a wrong command line.
int RunArchiveCommand(host::Host& host, const std::vector<std::string>& args);

}  // namespace wpost
