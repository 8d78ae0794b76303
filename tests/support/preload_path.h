// The dynamic loader splits LD_PRELOAD at blanks and colons, so a library in a directory
// whose path holds one (a clone in "/home/me/my mail/wp") cannot be preloaded by its own path.
#pragma once

#include <string>

namespace testing_support {

// A path of the library that LD_PRELOAD takes whole: the library's own when it can, else a
// link to it in a private directory under /tmp, removed when the test program ends.
std::string PreloadPath(const std::string& library);

}  // namespace testing_support
