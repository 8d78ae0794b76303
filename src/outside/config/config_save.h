// Saving the configuration: the directories of the mail data, then WPOST.PAR.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/params.h"
#include "outside/config/config_values.h"

namespace config {

// Makes the data directory and IN.BOX, OUT.BOX and SENT.BOX in it when they are missing,
// then rewrites systemPath + "WPOST.PAR" whole and atomically (46 lines, mode 0600) from
// `list` with the values applied, and copies HELP.FIL from the program directory beside it
// when it has none. Returns why it could not, or nothing when it did; nothing
// is written to WPOST.PAR when the directories cannot be made.
std::optional<std::string> SaveConfiguration(host::Host& host, const std::string& systemPath,
                                             kit::ParameterList list, const ConfigValues& values);

}  // namespace config
