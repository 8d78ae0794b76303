// Filing a message into another box: a rename that never replaces a file, and the
// renumbering of a name already taken in the target box.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "host/files/dosfs.h"

namespace mailstore {

// The name with its last three characters replaced by the number they give (digits read up
// to the first other character, none giving 0) plus one, as three digits; 999 is followed by
// 000.
std::string NextFilingName(std::string_view name);

// The first of the name (in capitals) and its renumberings by NextFilingName that is not in
// `taken` (names in capitals); empty when all a thousand are.
std::string FreeFilingName(const std::set<std::string>& taken, std::string_view name);

struct Filing {
  bool filed = false;
  std::string name;  // the name the message has in the target box, or the last one tried
};

// Renames the file at `from` into the directory targetDir (ending in "\") under `name`. A name
// taken there costs one of the run's retries (retryCount, shared with the out-box naming),
// calls onRenumber and is renumbered by NextFilingName; with no retry left the filing ends
// unfiled and the message stays where it was. The record of the message's attachments goes
// with it; when it cannot, the message is put back. Any other failure throws DosError.
Filing FileInto(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                std::string_view targetDir, std::string_view name, int& retryCount,
                const std::function<void()>& onRenumber);

}  // namespace mailstore
