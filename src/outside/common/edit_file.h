// Editing one file with the user's editor, safely: the editor works on a private copy, and the
// file is replaced by what it saved (lines ended CR LF, atomically) only when it ends well.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "outside/common/editor_choice.h"

namespace outside {

enum class EditStatus {
  Saved,      // the file now holds what the editor saved
  Unchanged,  // the editor ended well without changing anything
  Failed,     // no editor, a failing one, or the file could not be saved: file untouched
};

struct EditOutcome {
  EditStatus status;
  std::vector<std::string> problem;  // for a notice, when Failed
};

// Runs the user's editor on a copy of hostFile (a file that does not exist yet starts empty)
// with the terminal handed over. `shownName` names the file in the explanation of a failure.
EditOutcome EditWithUserEditor(host::Host& host, const std::string& hostFile,
                               const std::string& shownName, const EditorEnvironment& environment);

// The text of a file with every line ended by CR LF (a lone LF ends a line too, and a last
// line without an ending gets one).
std::string WithCrLfLineEnds(host::Host& host, const std::string& hostFile);

}  // namespace outside
