// The printer "LPTn": a host file appended to, or "|command", a command run by /bin/sh with
// each print job on its standard input.
#pragma once

#include <memory>
#include <string>

#include "host/files/dos_file.h"

namespace host {

// Opens printer n from its setting (empty: not installed, 68). A setting that cannot be
// opened is "device unavailable" (68) too; write failures are device faults (25), and a
// command that ends with a failure status makes Close fail with 25.
std::unique_ptr<DosFile> OpenPrinter(int n, const std::string& setting,
                                     std::shared_ptr<OpenFiles> registry);

}  // namespace host
