// Words for failures, on the screen and in the status log.
#pragma once

#include <exception>
#include <string>

#include "host/dos_error.h"
#include "outside/wpost/transport/host_error.h"

namespace wpost {

struct FailureText {
  std::string sentence;  // for the screen: "the disk is full"
  std::string words;     // for the status log, at most 12 characters: "disk full"
};

FailureText DescribeDosError(const host::DosError& error);
FailureText DescribeHostError(const HostError& error);
// Any failure a step can meet: a DOS error, a host error, or anything else by its own text.
FailureText DescribeFailure(const std::exception& error);

}  // namespace wpost
