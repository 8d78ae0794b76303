// The second run of COMPOSE: the envelope and the text of the work files become one message
// in a new out-box file, named as the filing program names its new files.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/handoff.h"

namespace compose {

// The record to chain to BOXER with, or nothing when the message could not be filed (the
// reason has been shown; the work files are kept unless there was nothing to keep).
std::optional<kit::HandoffRecord> FileComposedMessage(host::Host& host,
                                                      const kit::HandoffRecord& record);

// Removes the work files of a message being composed, with the copies of the files it had
// attached; missing ones are no matter.
void RemoveWorkFiles(host::Host& host, const std::string& dataPath);

}  // namespace compose
