// The envelope of a new message whose text could not be written because no editor could be
// started: kept in the data directory, so that the next COMPOSE starts from what was typed.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "mailstore/forward_envelope.h"

namespace outside {

inline constexpr const char* kKeptEnvelopeFile = "UNSENT.ENV";

// Moves the envelope work file to the kept envelope, in place of an older one. Gives the kept
// file's DOS path. Throws DosError.
std::string KeepEnvelope(host::Host& host, const std::string& dataPath);

// The form's fields as the kept envelope holds them (each line without the "," that joined it
// to the next), or nothing when there is none or it cannot be read.
std::optional<mailstore::ForwardEnvelopeFields> ReadKeptEnvelope(host::Host& host,
                                                                 const std::string& dataPath);

bool HasKeptEnvelope(host::Host& host, const std::string& dataPath);

// Removes the kept envelope once a new envelope has taken its place; a missing one is no matter.
void ForgetKeptEnvelope(host::Host& host, const std::string& dataPath);

}  // namespace outside
