// Words for failures, on the screen and in the status log.
#pragma once

#include <string>

#include "host/dos_error.h"
#include "outside/wpost/host_error.h"

namespace wpost {

struct FailureText {
  std::string sentence;  // for the screen: "the disk is full"
  std::string words;     // for the status log, at most 12 characters: "disk full"
};

FailureText DescribeDosError(const host::DosError& error);
FailureText DescribeHostError(const HostError& error);

}  // namespace wpost
