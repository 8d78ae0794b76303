// The "ATTACH FILES" step of COMPOSE (F3 on the envelope form): files named by a host path,
// "~/..." or a DOS path are copied at once into a folder of the message's own under
// DataPath\PARTS, so that what is sent is what was attached. A name that is no readable file
// is refused with a sentence that says why, and nothing of the message changes.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "mailstore/attachment_record.h"

namespace compose {

// The most files one message takes.
inline constexpr size_t kMostAttachments = 12;

// The files of the message being composed.
struct Attached {
  std::string folder;  // its folder under PARTS, made with the first file; empty before
  std::vector<mailstore::Attachment> files;
};

// The step itself: returns when the user goes back to the envelope (F2 or F10).
void AttachFilesForm(host::Host& host, const std::string& dataPath, Attached& attached);

// The copies and their folder, for a message that is not sent after all.
void DropAttached(host::Host& host, const std::string& dataPath, Attached& attached);

}  // namespace compose
