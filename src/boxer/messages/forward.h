// The steps of a forward after its envelope form.
#pragma once

#include <string>

#include "boxer/boxer_state.h"
#include "mailstore/forward_envelope.h"

namespace boxer {

// Writes the envelope into the reserved forward file and shows "CREATE MESSAGE TEXT".
Screen WriteForwardEnvelope(BoxerState& state, const mailstore::ForwardEnvelopeFields& fields,
                            const std::string& forwardPath, const std::string& sourcePath);
// Appends the preamble and the forwarded message to the file MessagePath, taking the source
// from OutFileName, and offers the compose filing options for it.
Screen CompleteForward(BoxerState& state);
// Removes the forward file of a cancelled forward.
void DeleteForwardFile(BoxerState& state, const std::string& path);

// The compose filing options for the file at reader.messagePath.
Screen ShowComposeFilingOptions(BoxerState& state);

}  // namespace boxer
