// Words for failures, on the screen and in the status log.
#pragma once

#include <string>

#include "host/files/dos_error.h"

namespace wpost {

struct FailureText {
  std::string sentence;  // for the screen: "the disk is full"
  std::string words;     // for the status log, at most 12 characters: "disk full"
};

// A failure of the host: by its DOS code, or for an operation DOS never had (a Maildir, a
// flush) by the host's reason.
FailureText DescribeFailure(const host::DosError& error);
// A host call's errno, as a failure of an operation DOS never had is told.
FailureText DescribeHostReason(int errnum);

}  // namespace wpost
