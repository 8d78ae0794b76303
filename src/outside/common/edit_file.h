// Editing one file with the user's editor, safely: the editor works on a private copy in the
// user's character set, and the file is replaced by what it saved (back in the PC character
// set, lines ended CR LF, atomically) only when it ends well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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
  // Characters that had no place in the other character set, each saved or shown as "?":
  // typed ones the PC character set lacks, and ones of the file the user's set lacks.
  std::size_t replacedTyped = 0;
  std::size_t replacedShown = 0;
  // When no editor could be started at all (none found, or every one tried was missing):
  // the caller keeps what the user had typed before.
  bool noEditor = false;
};

// Runs the user's editor on a copy of hostFile (a file that does not exist yet starts empty)
// with the terminal handed over; an editor that is not there (the shell's 127 or 126) makes
// way for the next one. `shownName` names the file in the explanation of a failure.
EditOutcome EditWithUserEditor(host::Host& host, const std::string& hostFile,
                               const std::string& shownName, const EditorEnvironment& environment);

// What the screen says about the characters an edit replaced; nothing when none were.
std::vector<std::string> ReplacedCharactersNotice(const EditOutcome& outcome,
                                                  const EditorEnvironment& environment);

// The text with every line ended by CR LF (a lone LF ends a line too, and a last line
// without an ending gets one).
std::string WithCrLfLineEnds(std::string_view text);

}  // namespace outside
