// Deleting one message file.
#pragma once

#include <string_view>

#include "host/dosfs.h"

namespace mailstore {

// Deletes exactly the file named. The file system's delete also takes wildcards, so a name
// holding "*" or "?" is refused as a bad file name (64) rather than widened to many files.
void DeleteMessageFile(host::DosFs& fs, std::string_view path);

}  // namespace mailstore
