// How an outside program hands over to the next program of the suite.
#pragma once

#include <string_view>

#include "host/host.h"
#include "kit/handoff.h"

namespace outside {

// Chains to `program` with the record. When it cannot be started, a notice under this
// program's title says why and this program ends with status 1, as nowhere is left to go.
[[noreturn]] void ChainOn(host::Host& host, std::string_view title,
                          const kit::HandoffRecord& record, std::string_view program);

}  // namespace outside
