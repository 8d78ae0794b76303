// What the attachments screen does with one attachment of the message shown: hand a copy to
// the desktop's viewer, or copy it into a directory the user names. Each returns the sentence
// that tells how it went.
#pragma once

#include <string>

#include "boxer/boxer_state.h"
#include "mailstore/attachment_record.h"

namespace boxer {

struct Outcome {
  std::string sentence;
  bool failed = false;
};

// The viewer is chosen by the type the file's bytes show: run-mailcap with that type, else
// xdg-open; it gets a copy named "attachment.<ext>" with the terminal handed over. A program
// is never handed to it. A text whose charset the record names is in the user's character set
// in the copy; the kept file stays as it is.
Outcome ViewAttachment(BoxerState& state, const mailstore::Attachment& attachment);

// Copies the file into the directory (as typed: a host path, "~/...", or a DOS path) under its
// kept name, made free there when taken; nothing is ever replaced.
Outcome CopyAttachment(BoxerState& state, const mailstore::Attachment& attachment,
                       const std::string& directory);

}  // namespace boxer
