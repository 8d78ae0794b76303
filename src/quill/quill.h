// The compose launcher: started by COMPOSE through COMMON.PAR, it runs COMPOSE1 between two
// disk swaps and chains back to COMPOSE.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "kit/handoff.h"

namespace quill {

// The operations the trap knows, numbered as the unexpected-error box shows them.
enum class Location {
  ReadHandoffFile = 100,
  RunCompose1 = 200,
  ChainCompose = 300,
};

struct QuillState {
  explicit QuillState(host::Host& h) : host(h) {}
  host::Host& host;
  kit::HandoffRecord record;
  bool missingFlag = false;
  bool abandoned = false;  // F10 at a disk-swap prompt
};

// Runs the launcher to its chain to COMPOSE (kit::EndProgram when COMMON.PAR is missing).
void RunQuill(QuillState& state);

// The arguments COMPOSE1 is run with: the box and the data directory with its backslash.
// They go to the program as they are, never through a shell.
std::vector<std::string> Compose1Command(const kit::HandoffRecord& record);

}  // namespace quill
