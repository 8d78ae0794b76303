// Deleting one message file.
#pragma once

#include <string_view>

#include "host/files/dosfs.h"

namespace mailstore {

// Deletes exactly the file named. The file system's delete also takes wildcards, so a name
// holding "*" or "?" is refused as a bad file name (64) rather than widened to many files.
void DeleteMessageFile(host::DosFs& fs, std::string_view path);

// Deletes a message for good: its file as DeleteMessageFile does (a failure throws DosError,
// nothing else then changing), then the record of its attachments and their files.
void DeleteMessage(host::DosFs& fs, std::string_view dataPath, std::string_view path);

}  // namespace mailstore
