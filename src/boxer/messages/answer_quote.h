// The message answered, quoted under an answer's "Text: " line when WPOST.PAR asks for it
// (mailstore/quoted_reply.h); nothing when it does not, or the message cannot be read again.
#pragma once

#include <string>
#include <vector>

#include "boxer/boxer_state.h"

namespace boxer {

// At most this many lines of the message are quoted: an answer to a long text opens on its
// beginning.
inline constexpr size_t kQuotedLinesAtMost = 2000;

std::vector<std::string> AnswerQuote(BoxerState& state, const std::string& sender);

}  // namespace boxer
