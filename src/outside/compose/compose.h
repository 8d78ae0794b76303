// COMPOSE, the message-composition program. From F4 of the main menu it takes the envelope of
// a new message, keeps it in the data directory and starts the compose launcher QUILL (through
// COMMON.PAR), which runs COMPOSE1 for the text and chains back here. Then the message is
// filed as a new out-box file and the filing program is chained to with EntryAction "BOXER",
// which offers it the compose filing options.
#pragma once

#include <optional>

#include "host/host.h"
#include "kit/handoff.h"

namespace compose {

// Spare10 of the record while a message is on its way through QUILL and COMPOSE1: the mark
// that tells the second run of COMPOSE from the first.
inline constexpr const char* kComposingMark = "COMPOSE";

// Returns only by throwing kit::EndProgram (a refused start, or a start that failed).
[[noreturn]] void RunCompose(host::Host& host, const std::optional<kit::HandoffRecord>& received);

}  // namespace compose
