// EDITOR, the word processor of the suite. Started by the filing program (CallerMode
// "COMPOSE") it edits the message file it was given and chains back to BOXER; started from
// F7 of the main menu it asks for a document of the data directory, edits it and chains back
// to WIREPOST. The record goes on as it came.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/handoff.h"
#include "outside/common/editor_choice.h"

namespace editor {

struct EditorStart {
  std::optional<kit::HandoffRecord> record;  // as chained; nothing when started otherwise
  std::optional<std::string> messageFile;    // WIREPOST_MESSAGE_FILE
  outside::EditorEnvironment editors;
};

// Returns only by throwing kit::EndProgram (a refused start, or a chain that failed); a chain
// that works replaces the program.
[[noreturn]] void RunEditor(host::Host& host, const EditorStart& start);

}  // namespace editor
