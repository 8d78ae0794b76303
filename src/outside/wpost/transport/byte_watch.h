// Bytes of a message moving to or from a server, for whoever shows them.
#pragma once

#include <functional>

namespace wpost {

// Done so far, of total (0 when not known).
using ByteWatch = std::function<void(long long done, long long total)>;

}  // namespace wpost
